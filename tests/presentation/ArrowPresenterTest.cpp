// The tutorial on the shop scene as the game builds it: the steps' events (each acts only in its
// own step), the swing between WorkerInviteWait and WorkerInvite on affordability, the first-hire
// rule from any step, the saved flag, and the arrow's path rules (hidden without a reachable path,
// shrinking on the last metre). Events are raised through the watched objects' public surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "content/LevelValues.h"
#include "content/ShopLayout.h"
#include "content/Templates.h"
#include "core/TemplateRegistry.h"
#include "goods/Item.h"
#include "goods/ItemBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "presentation/Arrow.h"
#include "presentation/ArrowPresenter.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "stations/Register.h"
#include "stations/RegisterQueue.h"
#include "support/ParamName.h"
#include "upgrades/LevelUpButton.h"

namespace cs {
namespace {

using T = ArrowPresenter::Tutorial;
constexpr float kFrame = 1.0f / 60.0f;

class TutorialScene {
 public:
  explicit TutorialScene(std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>()) {
    ProcessContext::Reset();
    Settings::Install(store);
    GameSession::Setup(world, {});
    presenter = world.FindComponent<ArrowPresenter>(true);
    world.StepFrames(2, kFrame);
  }
  ~TutorialScene() {
    world.Clear();
    ProcessContext::Reset();
  }

  /// A banana piece stacked into `box` at once: the box's add event.
  void Accept(ItemBox* box) {
    Node& piece = TemplateRegistry::Build(Templates::PieceName(0), world);
    world.Spawn(piece);
    box->StackItem(piece.GetComponent<Item>(), {});
  }
  LevelValue& Money() const { return *DataStore::Instance()->currentMoney; }
  int Flag() const { return DataStore::Instance()->tutorialFlag->Value(); }
  const Node* ArrowTarget() const { return presenter->arrow->Target(); }
  bool Pointer(int i) const { return presenter->tutorialPointers[static_cast<std::size_t>(i)]->ActiveSelf(); }

  World world;
  ArrowPresenter* presenter = nullptr;
};

TEST(ArrowPresenter, AFreshGameStartsAtOpenWaitWithNothingShown) {
  TutorialScene s;
  ASSERT_NE(s.presenter, nullptr);
  EXPECT_EQ(s.presenter->CurrentTutorial(), T::OpenWait);
  EXPECT_EQ(s.ArrowTarget(), nullptr);
  EXPECT_FALSE(s.presenter->arrow->GetNode().ActiveSelf());
  for (int i = 0; i < ArrowPresenter::kPointerCount; ++i) EXPECT_FALSE(s.Pointer(i)) << "pointer " << i;
  EXPECT_EQ(s.Flag(), 0);
}

/// One event of the tutorial and the step it belongs to.
struct StepEvent {
  const char* name;
  T step;
  T next;
};
constexpr StepEvent kEvents[] = {
    {"QueueBox", T::OpenWait, T::GoToOpenBox},          {"StockBox", T::GoToOpenBox, T::GoToBackYard},
    {"CarriedBox", T::GoToBackYard, T::GoToShelves},    {"Shelf", T::GoToShelves, T::RegisterWait},
    {"Shopper", T::RegisterWait, T::GotoRegister},      {"RightAnswer", T::GotoRegister, T::WorkerInviteWait},
    {"Affordable", T::WorkerInviteWait, T::WorkerInvite}, {"Unaffordable", T::WorkerInvite, T::WorkerInviteWait},
};

void Raise(TutorialScene& s, const StepEvent& e) {
  ArrowPresenter& p = *s.presenter;
  const std::string name = e.name;
  if (name == "QueueBox") s.Accept(p.bananaBox);
  if (name == "StockBox") s.Accept(p.bananaBackYard);
  if (name == "CarriedBox") s.Accept(p.playerBox);
  if (name == "Shelf") s.Accept(p.bananaShelves);
  if (name == "Shopper") p.registerQueue->OnAddCustomer.Invoke();
  if (name == "RightAnswer") p.register_->OnSuccess.Invoke();
  // Affordability is the level-up button's: the money decides it.
  if (name == "Affordable") s.Money().SetValue(1000000);
  if (name == "Unaffordable") s.Money().SetValue(0);
}

class StepEvents : public ::testing::TestWithParam<StepEvent> {};

TEST_P(StepEvents, MoveOnOnlyFromTheirOwnStep) {
  const StepEvent& event = GetParam();
  for (const StepEvent& in : kEvents) {
    TutorialScene s;
    // The money's starting side for the affordability events: the opposite of what they set.
    s.Money().SetValue(std::string(event.name) == "Unaffordable" ? 1000000 : 0);
    s.presenter->ChangeMode(in.step);
    s.world.StepFrames(1, kFrame);
    Raise(s, event);
    const T expected = in.step == event.step ? event.next : in.step;
    EXPECT_EQ(s.presenter->CurrentTutorial(), expected)
        << event.name << " raised in " << ArrowPresenter::TutorialName(in.step);
  }
}

INSTANTIATE_TEST_SUITE_P(ArrowPresenter, StepEvents, ::testing::ValuesIn(kEvents),
                         [](const ::testing::TestParamInfo<StepEvent>& info) { return std::string(info.param.name); });

TEST(ArrowPresenter, TheStepsAimTheArrowAndShowTheirPointers) {
  TutorialScene s;
  ArrowPresenter& p = *s.presenter;
  const auto target = [&](int i) { return p.tutorialTargets[static_cast<std::size_t>(i)]; };
  s.Accept(p.bananaBox);
  EXPECT_EQ(s.ArrowTarget(), target(0));
  s.world.StepFrames(1, kFrame);
  EXPECT_TRUE(s.Pointer(0)) << "no box on the tray yet: the queue's box is pointed at";
  EXPECT_FALSE(s.Pointer(1));
  s.Accept(p.bananaBackYard);
  EXPECT_FALSE(s.Pointer(0));
  EXPECT_FALSE(s.Pointer(1));
  EXPECT_EQ(s.ArrowTarget(), target(1));
  s.Accept(p.playerBox);
  EXPECT_EQ(s.ArrowTarget(), target(2));
  s.Accept(p.bananaShelves);
  EXPECT_EQ(s.ArrowTarget(), nullptr);
  p.registerQueue->OnAddCustomer.Invoke();
  EXPECT_EQ(s.ArrowTarget(), target(3));
  EXPECT_TRUE(s.Pointer(2));
  p.register_->OnSuccess.Invoke();
  EXPECT_FALSE(s.Pointer(2));
  EXPECT_EQ(s.presenter->CurrentTutorial(), T::WorkerInviteWait);
  EXPECT_EQ(s.ArrowTarget(), nullptr);
}

TEST(ArrowPresenter, TheHireSwingsBetweenWaitAndInviteWithAffordability) {
  TutorialScene s;
  ArrowPresenter& p = *s.presenter;
  // Already affordable when the step is reached: only a change moves it on.
  s.Money().SetValue(1000);
  p.ChangeMode(T::GotoRegister);
  p.register_->OnSuccess.Invoke();
  EXPECT_EQ(p.CurrentTutorial(), T::WorkerInviteWait);
  s.Money().SetValue(0);
  EXPECT_EQ(p.CurrentTutorial(), T::WorkerInviteWait);
  s.Money().SetValue(1000);
  EXPECT_EQ(p.CurrentTutorial(), T::WorkerInvite);
  EXPECT_EQ(s.ArrowTarget(), p.tutorialTargets[4]);
  EXPECT_TRUE(s.Pointer(3));
  // Spending elsewhere makes the hire unaffordable: back to waiting, arrow and pointer hidden.
  s.Money().SetValue(10);
  EXPECT_EQ(p.CurrentTutorial(), T::WorkerInviteWait);
  EXPECT_EQ(s.ArrowTarget(), nullptr);
  EXPECT_FALSE(s.Pointer(3));
  EXPECT_EQ(s.Flag(), 0);
}

class FirstWorker : public ::testing::TestWithParam<T> {};

TEST_P(FirstWorker, HiringEndsTheTutorialFromAnyStep) {
  TutorialScene s;
  s.presenter->ChangeMode(GetParam());
  s.world.StepFrames(1, kFrame);
  s.presenter->firstWorker->SetValue(0);
  EXPECT_EQ(s.presenter->CurrentTutorial(), T::End);
  EXPECT_EQ(s.Flag(), 1);
  EXPECT_EQ(s.ArrowTarget(), nullptr);
  for (int i = 0; i < ArrowPresenter::kPointerCount; ++i) EXPECT_FALSE(s.Pointer(i)) << "pointer " << i;
}

INSTANTIATE_TEST_SUITE_P(ArrowPresenter, FirstWorker,
                         ::testing::Values(T::OpenWait, T::GoToOpenBox, T::GoToBackYard, T::GoToShelves, T::RegisterWait,
                                           T::GotoRegister, T::WorkerInviteWait, T::WorkerInvite),
                         [](const ::testing::TestParamInfo<T>& info) {
                           return std::string(ArrowPresenter::TutorialName(info.param));
                         });

TEST(ArrowPresenter, ASavedFlagOrAHiredWorkerStartsAtEnd) {
  auto store = std::make_shared<MemorySettingsStore>();
  {
    TutorialScene first(store);
    first.presenter->firstWorker->SetValue(0);
    ASSERT_EQ(first.Flag(), 1);
  }
  {
    TutorialScene again(store);
    EXPECT_EQ(again.presenter->CurrentTutorial(), T::End);
  }
  // A hired worker with the flag still 0 (a save from before the flag was written) ends it too.
  auto hired = std::make_shared<MemorySettingsStore>();
  {
    TutorialScene s(hired);
    s.presenter->firstWorker->SetValue(0);
    DataStore::Instance()->tutorialFlag->SetValue(0);
  }
  TutorialScene s(hired);
  EXPECT_EQ(s.presenter->CurrentTutorial(), T::End);
  EXPECT_EQ(s.Flag(), 1);
}

TEST(Arrow, NoReachablePathHidesTheArrowButKeepsItsNode) {
  TutorialScene s;
  Arrow& arrow = *s.presenter->arrow;
  Node& nowhere = s.world.CreateNode("Nowhere");
  nowhere.SetPosition({300, 0, 300});
  arrow.SetTarget(s.presenter->tutorialTargets[0]);
  s.world.StepFrames(1, kFrame);
  ASSERT_TRUE(arrow.arrowObject->ActiveSelf()) << "a reachable target shows the arrow";
  arrow.SetTarget(&nowhere);
  s.world.StepFrames(1, kFrame);
  EXPECT_TRUE(arrow.GetNode().ActiveSelf());
  EXPECT_FALSE(arrow.arrowObject->ActiveSelf());
}

TEST(Arrow, PointsAlongThePathAndShrinksOnTheLastMetre) {
  TutorialScene s;
  Arrow& arrow = *s.presenter->arrow;
  Node& goal = s.world.CreateNode("Goal");
  const glm::vec3 from = arrow.parent->Position();
  struct Case {
    float metres;
    float scale;
  };
  // Straight east of the player's start: path length = the distance.
  for (const Case c : {Case{6.0f, 1.0f}, Case{1.5f, 1.0f}, Case{1.0f, 0.5f}, Case{0.7f, 0.2f}, Case{0.3f, 0.0f}}) {
    goal.SetPosition(from + glm::vec3(c.metres, 0, 0));
    arrow.SetTarget(&goal);
    s.world.StepFrames(1, kFrame);
    if (c.scale == 0.0f && !arrow.arrowObject->ActiveSelf()) continue;  // a path too short to have a bend
    EXPECT_NEAR(arrow.arrowObject->LocalScale().x, c.scale, 0.05f) << c.metres << " m away";
    if (c.metres > 1.0f) {
      EXPECT_NEAR(arrow.GetNode().Forward().x, 1.0f, 0.05f) << "it points east";
    }
  }
  // Hide wins over a target; Visible brings it back.
  arrow.Hide();
  EXPECT_FALSE(arrow.GetNode().ActiveSelf());
  arrow.SetTarget(&goal);
  EXPECT_FALSE(arrow.GetNode().ActiveSelf());
  arrow.Visible();
  EXPECT_TRUE(arrow.GetNode().ActiveSelf());
}

}  // namespace
}  // namespace cs
