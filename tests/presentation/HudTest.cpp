// The HUD displays and effects: the money counter counting on from the number shown, the count
// tags' alarm colour, the popups' pool and combo rule, the effect row's index rule. The counter
// and the tags run on the shop scene as the game builds it; the popups and effects on tiny scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "content/Templates.h"
#include "core/TemplateRegistry.h"
#include "goods/ItemBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/BoxStateUI.h"
#include "presentation/EffectManager.h"
#include "presentation/MoneyView.h"
#include "presentation/UIParticleEffectManager.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {
namespace {

// Fifty steps make one second, so the frame counts in this file convert directly: 20 frames are
// 0.4 s and 30 frames are 0.6 s.
constexpr float kFrame = 0.02f;

class ShopHudTest : public ::testing::Test {
 protected:
  // The saved money has to be in the installed store before Setup builds the scene, because the
  // counter is expected to count to that 500. Keep this order: reset, store, setup, then the
  // lookup.
  ShopHudTest() {
    ProcessContext::Reset();
    auto store = std::make_shared<MemorySettingsStore>();
    store->SetInt("CurrentMoney_ExWait_10_id1", 500);
    Settings::Install(store);
    GameSession::Setup(world, {});
    money = world.FindComponent<MoneyView>(true);
  }
  // Members are destroyed only after this body, so without the explicit Clear the scene would be
  // torn down after the process state it ran on had been reset.
  ~ShopHudTest() override {
    world.Clear();
    ProcessContext::Reset();
  }
  // Adding 0.5 rounds to the nearest whole frame. 0.24 / 0.02 can come out just under 12 in
  // floating point, and plain truncation would then run 11 frames.
  void Seconds(float s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
  // std::stoi stops at the first character that is not a digit, so this relies on the counter
  // showing plain digits: "1,500" would read as 1.
  int Shown() const { return std::stoi(money->moneyText->text); }

  World world;
  // Points into the world, which owns the component; it is null if the scene has no counter, so
  // the tests assert on it first.
  MoneyView* money = nullptr;
};

// The midway bounds are wide on purpose: they prove that a count is running without fixing its
// easing curve.
TEST_F(ShopHudTest, TheCounterCountsUpFromZeroAndOnFromTheNumberShown) {
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(Shown(), 0) << "it starts at 0";
  Seconds(0.24f);
  const int midway = Shown();
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 400);
  Seconds(0.3f);
  EXPECT_EQ(Shown(), 500);
  EXPECT_EQ(money->CurrentViewMoney(), 500);

  // A new value during a count continues from the number shown at that moment.
  DataStore::Instance()->currentMoney->SetValue(1500);
  Seconds(0.1f);
  const int counting = Shown();
  EXPECT_GT(counting, 500);
  DataStore::Instance()->currentMoney->SetValue(100);
  world.StepFrames(1, kFrame);
  // The count was above 500 one frame earlier, so starting again from 0 would change the number by
  // more than 500 and break this limit.
  EXPECT_LE(std::abs(Shown() - counting), 100) << "no jump back to 0 or to the old target";
  Seconds(0.6f);
  EXPECT_EQ(Shown(), 100);
}

// Gains punch the counter (swell and back to its exact rest scale); the count-up to the saved
// money at start and spending do not; a gain during a punch restarts it without growing it.
TEST_F(ShopHudTest, AGainPunchesTheCounterAndSpendingDoesNot) {
  ASSERT_NE(money, nullptr);
  Node& counter = money->GetNode();
  // A copy, so it keeps the scale from before any punch for the comparisons below.
  const glm::vec3 rest = counter.LocalScale();
  world.StepFrames(2, kFrame);
  EXPECT_FALSE(money->IsPunching()) << "the saved money at start is no gain";
  Seconds(0.6f);

  LevelValue& current = *DataStore::Instance()->currentMoney;
  current.SetValue(600);
  EXPECT_TRUE(money->IsPunching());
  // Seconds rounds to whole frames, so the sample can miss the peak by up to half a frame; the
  // 0.02 tolerance below allows for that.
  Seconds(money->punchSeconds * 0.5f);
  EXPECT_NEAR(counter.LocalScale().x, rest.x * money->punchScale, 0.02f) << "at its fullest half way";
  // This gain arrives when the scale is at its fullest. A punch that took the current scale as its
  // base would climb towards rest times punchScale squared, which the largest value seen in the
  // loop would show.
  current.SetValue(700);  // another coin mid-punch
  float largest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    world.StepFrames(1, kFrame);
    largest = std::max(largest, counter.LocalScale().x);
  }
  EXPECT_LE(largest, rest.x * money->punchScale + 1e-4f) << "a stream of gains does not grow it";
  EXPECT_FALSE(money->IsPunching());
  // Compared exactly: a punch must end on the stored rest scale, as a small rounding error left by
  // each one would add up over many gains.
  EXPECT_EQ(counter.LocalScale(), rest);

  current.SetValue(200);
  EXPECT_FALSE(money->IsPunching()) << "spending does not punch";
}

TEST_F(ShopHudTest, AnEmptyContainerShowsItsCountInTheAlarmColour) {
  std::vector<BoxStateUI*> tags;
  world.FindComponents(tags, true);
  BoxStateUI* tag = nullptr;
  for (BoxStateUI* t : tags) {
    // A tag may have no box, so the pointer is tested before its node's name is read.
    if (t->targetBox != nullptr && t->targetBox->GetNode().Name() == "ShelfA") tag = t;
  }
  ASSERT_NE(tag, nullptr) << "shelf A has a count tag";
  // The shelf is still empty here, so the capacity number supplies the normal colour and the item
  // count the alarm colour. If the two were equal, the colour checks below would prove nothing,
  // hence the assertion.
  const glm::vec4 normal = tag->maxCount->color;
  const glm::vec4 alarm = tag->haveCount->color;
  ASSERT_NE(normal, alarm);
  EXPECT_EQ(tag->haveCount->text, "0");
  EXPECT_EQ(tag->maxCount->text, std::to_string(tag->targetBox->maxItemCount.Value()));

  Node& piece = TemplateRegistry::Build(Templates::PieceName(0), world);
  world.Spawn(piece);
  // No frame is stepped between a change to the box and the checks after it, so the tag has to
  // refresh from the change itself and not from a per-frame update.
  tag->targetBox->StackItem(piece.GetComponent<Item>(), {});
  EXPECT_EQ(tag->haveCount->text, "1");
  EXPECT_EQ(tag->haveCount->color, normal) << "one item switches back at once";
  tag->targetBox->ItemPop();
  EXPECT_EQ(tag->haveCount->color, alarm);
  // A change of capacity alone refreshes the capacity number.
  tag->targetBox->maxItemCount.SetValue(24);
  EXPECT_EQ(tag->maxCount->text, "24");
}

// ---- popups and effects on a tiny scene -------------------------------------------------------

class PopupTest : public ::testing::Test {
 protected:
  // The template is registered before it is built, and uiPrefab is set before the root is spawned,
  // because the pool is copied from it at start.
  PopupTest() {
    ProcessContext::Reset();
    TemplateRegistry::Register("TestPopup", [](World& w) -> Node& {
      Node& n = w.NewNode("TestPopup");
      n.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
      w.NewNode("Text", &n).AddComponent<Text>();
      return n;
    });
    Node& root = world.NewNode("Popups");
    popups = &root.AddComponent<UIParticleEffectManager>();
    popups->uiPrefab = TemplateRegistry::Build("TestPopup", world).GetComponent<Canvas>();
    world.Spawn(root);
  }
  ~PopupTest() override {
    world.Clear();
    ProcessContext::Reset();
  }
  const UIParticleEffectManager::UIData& Ui(int i) const { return popups->uis[static_cast<std::size_t>(i)]; }
  bool Shown(int i) const { return Ui(i)._canvas->GetNode().ActiveSelf(); }

  World world;
  UIParticleEffectManager* popups = nullptr;
};

TEST_F(PopupTest, ThePoolIsMadeAtStartAndReusedInTurn) {
  ASSERT_EQ(popups->uis.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(Shown(i));
    EXPECT_TRUE(Ui(i)._text->text.empty());
  }
  const std::size_t children = popups->GetNode().ChildCount();
  popups->Play({0, 0, 0}, 1, "+");
  // The first slot is read back and not assumed to be 0. After 29 more plays the index is (first +
  // 29) % 30, the slot just before it, so play 31 wraps round to first.
  const int first = popups->currentNum;
  for (int i = 2; i <= 30; ++i) popups->Play({0, 0, 0}, i, "+");
  EXPECT_EQ(popups->currentNum, (first + 29) % 30);
  popups->Play({5, 0, 0}, 31, "+");
  EXPECT_EQ(popups->currentNum, first) << "the 31st Play reuses the first popup";
  EXPECT_EQ(Ui(first)._text->text, "+31");
  EXPECT_EQ(popups->GetNode().ChildCount(), children) << "nothing created while playing";

  // The drop: 3 m above, half size, landing on the point at full size.
  const Node& node = Ui(first)._canvas->GetNode();
  EXPECT_NEAR(node.Position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(node.LocalScale().x, 0.5f, 1e-4f);
  // 30 frames are 0.6 s, enough for the drop to have ended; the popup then rests at the point
  // given to the 31st Play.
  world.StepFrames(30, kFrame);
  EXPECT_NEAR(node.Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(node.Position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(Shown(first)) << "a popup stays until hidden or reused";
}

TEST_F(PopupTest, AComboAddsUpWhileThePopupShowsAndStartsAfreshOnceHidden) {
  popups->Play({0, 0, 0}, 10, "+");
  const int used = popups->currentNum;
  world.StepFrames(20, kFrame);
  // The new amount joins the running total, 10 + 20 = 30, while the shown number climbs to it from
  // 10. The position passed here is ignored as long as the popup is visible.
  popups->Combo({9, 0, 0}, 20, "+");
  EXPECT_EQ(popups->currentNum, used) << "the same popup";
  EXPECT_EQ(popups->currentComboValue, 30);
  world.StepFrames(4, kFrame);  // 0.08 of the 0.15 s count
  const int midway = popups->viewValue;
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 30);
  world.StepFrames(10, kFrame);
  EXPECT_EQ(popups->viewValue, 30);
  EXPECT_EQ(Ui(used)._text->text, "+30");
  EXPECT_NEAR(Ui(used)._canvas->GetNode().Position().x, 0.0f, 1e-4f) << "a combo does not move the popup";
  // Adds to the total and not to the last amount: 30 + 5 = 35.
  popups->Combo({0, 0, 0}, 5, "+");
  world.StepFrames(10, kFrame);
  EXPECT_EQ(Ui(used)._text->text, "+35");

  popups->HideAll();
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(Shown(i));
  popups->Combo({1, 0, 0}, 7, "+");
  EXPECT_NE(popups->currentNum, used) << "after HideAll a combo plays a fresh popup";
  EXPECT_EQ(popups->currentComboValue, 7);
  EXPECT_EQ(Ui(popups->currentNum)._text->text, "+7");
}

// The index wraps in both directions. With three effects, 5 gives 2 and 4 gives 1; -1 has to give
// 2, although the C++ remainder of -1 by 3 is -1 and would index before the row.
TEST(EffectManagerTest, PlaysTheEffectOfTheNumberModuloTheRow) {
  ProcessContext::Reset();
  World world;
  Node& root = world.NewNode("Effects");
  auto& effects = root.AddComponent<EffectManager>();
  for (int i = 0; i < 3; ++i) {
    auto& p = world.NewNode("Effect" + std::to_string(i), &root).AddComponent<ParticleSystem>();
    p.burstCount = 5;
    effects._effects.push_back(&p);
  }
  // The row is filled before the spawn because the effects in it are hidden at start.
  world.Spawn(root);
  for (ParticleSystem* p : effects._effects) EXPECT_FALSE(p->GetNode().ActiveSelf()) << "hidden at start";

  struct Case {
    int num;
    int played;
  };
  for (const Case c : {Case{5, 2}, Case{0, 0}, Case{4, 1}, Case{-1, 2}}) {
    // The world is not stepped between cases, so without this the effect of the case before could
    // still count as playing.
    for (ParticleSystem* p : effects._effects) p->Clear();
    effects.Play({1, 2, 3}, c.num);
    for (int i = 0; i < 3; ++i) {
      ParticleSystem& p = *effects._effects[static_cast<std::size_t>(i)];
      EXPECT_EQ(p.IsPlaying(), i == c.played) << "num " << c.num << ", effect " << i;
    }
    const Node& played = effects._effects[static_cast<std::size_t>(c.played)]->GetNode();
    EXPECT_TRUE(played.ActiveSelf());
    EXPECT_EQ(played.Position(), glm::vec3(1, 2, 3));
  }
  effects.PlayAll();
  for (ParticleSystem* p : effects._effects) EXPECT_TRUE(p->IsPlaying());
  world.Clear();
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
