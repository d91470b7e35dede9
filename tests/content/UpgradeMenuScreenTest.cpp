// The upgrade menu as the shop shows it, used through the pointer alone on a landscape and a
// portrait screen: the open button, both tabs, a purchase, the close button, and the lock during
// a station game. Every control must lie on the screen and be large enough to hit with a finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/DataStore.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"
#include "upgrades/WorkerUpGradeModel.h"
#include "upgrades/WorkerUpGradeView.h"
#include "characters/Worker.h"
#include "progression/LevelDesigner.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ScreenCase {
  const char* name;
  glm::ivec2 size;
};

class UpgradeMenuScreenTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  UpgradeMenuScreenTest() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Setup(world, {});
    input = world.GetSystem<Input>();
    input->SetScreenSize(GetParam().size);
    menu = world.FindComponent<UpgradeMenu>();
    world.StepFrames(2, kFrame);
  }
  ~UpgradeMenuScreenTest() override {
    world.Clear();
    ProcessContext::Reset();
  }

  static Rect OnScreen(const Node& n) { return n.GetComponent<RectTransform>()->CanvasRect(); }
  void Tap(const Node& n) {
    const glm::vec2 at = OnScreen(n).Center();
    input->QueuePointerDown(at);
    world.StepFrames(1, kFrame);
    input->QueuePointerUp(at);
    world.StepFrames(1, kFrame);
  }
  /// Inside the screen and at least 40 pixels each way (a fingertip).
  void ExpectTappable(const Node& n) const {
    SCOPED_TRACE(n.Name());
    const Rect r = OnScreen(n);
    const glm::vec2 screen(GetParam().size);
    EXPECT_GE(r.Min().x, 0.0f);
    EXPECT_GE(r.Min().y, 0.0f);
    EXPECT_LE(r.Max().x, screen.x);
    EXPECT_LE(r.Max().y, screen.y);
    EXPECT_GE(r.size.x, 40.0f);
    EXPECT_GE(r.size.y, 40.0f);
  }
  LevelValue& Money() const { return *DataStore::Instance()->currentMoney; }

  World world;
  Input* input = nullptr;
  UpgradeMenu* menu = nullptr;
};

TEST_P(UpgradeMenuScreenTest, OpenChoosePagesBuyAndCloseWithThePointer) {
  ASSERT_NE(menu, nullptr);
  Node& open = menu->enableButton->GetNode();
  ASSERT_TRUE(open.ActiveInHierarchy());
  EXPECT_FALSE(menu->IsOpen());
  ExpectTappable(open);

  Money().SetValue(1000);  // the fixture's grant
  Tap(open);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_FALSE(open.ActiveSelf());
  for (const Button* b : {menu->marketTab, menu->workerTab, menu->disableButton}) ExpectTappable(b->GetNode());

  // The staff page is in front at first; its first offer is a hire for 100.
  LevelUpButton& yard = *menu->levelUpButtonsWorker.front();
  ASSERT_TRUE(yard.view.emptyButton->GetNode().ActiveInHierarchy());
  ExpectTappable(yard.view.emptyButton->GetNode());
  EXPECT_EQ(yard.view.priceTexts.front()->text, "100");
  Tap(yard.view.emptyButton->GetNode());
  EXPECT_EQ(yard.Level()->Value(), 0);
  EXPECT_EQ(Money().Value(), 900);
  // Hired: the second yard worker is offered, in the row under the first, the cashier moving down.
  const Node& first = yard.GetNode();
  const Node& second = menu->levelUpButtonsWorker[1]->GetNode();
  const Node& cashier = menu->levelUpButtonsWorker[3]->GetNode();
  ASSERT_TRUE(second.ActiveInHierarchy());
  EXPECT_FALSE(menu->levelUpButtonsWorker[2]->GetNode().ActiveSelf()) << "the third waits for the second";
  EXPECT_LT(OnScreen(second).Max().y, OnScreen(first).Min().y);
  EXPECT_LT(OnScreen(cashier).Max().y, OnScreen(second).Min().y);

  // The market page: its stock offer sits where the staff page's second row was.
  Tap(menu->marketTab->GetNode());
  EXPECT_EQ(menu->marketMenu->SiblingIndex(), 2);
  LevelUpButton& stock = *menu->levelUpButtonsMarket[1];
  ExpectTappable(stock.view.normalButton->GetNode());
  Tap(stock.view.normalButton->GetNode());
  EXPECT_EQ(stock.Level()->Value(), 1);
  EXPECT_EQ(Money().Value(), 900 - LevelDesigner::Instance().GetBuffPrice(0, LevelDesigner::ObjectType::BoxStockCount));
  EXPECT_EQ(stock.view.statesValue->text, "8");
  EXPECT_EQ(menu->levelUpButtonsWorker[1]->Level()->Value(), -1) << "the covered page took no tap";

  // Short of money: the tap does nothing.
  Money().SetValue(50);
  Tap(stock.view.normalButton->GetNode());
  EXPECT_EQ(stock.Level()->Value(), 1);
  EXPECT_EQ(Money().Value(), 50);

  Tap(menu->disableButton->GetNode());
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(open.ActiveSelf());
}

TEST_P(UpgradeMenuScreenTest, AHiredStaffMembersCardSellsItsSpeedLevelForExactlyThePrice) {
  LevelUpButton& yard = *menu->levelUpButtonsWorker.front();
  std::vector<WorkerUpGradeView*> views;
  world.FindComponents(views, true);
  WorkerUpGradeView* card = nullptr;
  for (WorkerUpGradeView* v : views) {
    const auto* model = v->GetNode().GetComponent<WorkerUpGradeModel>();
    if (model != nullptr && model->LevelWork() == yard.Level()) card = v;
  }
  ASSERT_NE(card, nullptr) << "the first yard worker's offer holds its worker card";
  ASSERT_NE(card->UpgradeButtonB(), nullptr);
  const Node& speed = card->UpgradeButtonB()->GetNode();
  LevelValue& speedLevel = *card->GetNode().GetComponent<WorkerUpGradeModel>()->LevelSpeed();

  Money().SetValue(1000);  // the fixture's grant
  Tap(menu->enableButton->GetNode());
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_FALSE(speed.ActiveInHierarchy()) << "not hired: only the hire face";
  Tap(yard.view.emptyButton->GetNode());
  ASSERT_EQ(yard.Level()->Value(), 0);
  ASSERT_TRUE(speed.ActiveInHierarchy()) << "hired: the speed face shows";
  ExpectTappable(speed);
  EXPECT_FALSE(card->upGradeBCover->ActiveSelf());

  const LevelDesigner& table = LevelDesigner::Instance();
  for (int bought = 0; bought < 2; ++bought) {
    const int level = speedLevel.Value();
    const int price = table.GetBuffPrice(level, LevelDesigner::ObjectType::BackWork1);
    const int before = Money().Value();
    EXPECT_EQ(card->upGradeBPrice->text, std::to_string(price));
    Tap(speed);
    EXPECT_EQ(speedLevel.Value(), level + 1);
    EXPECT_EQ(Money().Value(), before - price);
  }
  EXPECT_EQ(yard.Level()->Value(), 0) << "the speed face leaves the work level alone";

  // Short of money: covered once the menu is opened again, and a tap buys nothing.
  Money().SetValue(1);
  Tap(menu->disableButton->GetNode());
  Tap(menu->enableButton->GetNode());
  EXPECT_TRUE(card->upGradeBCover->ActiveSelf());
  const int level = speedLevel.Value();
  Tap(speed);
  EXPECT_EQ(speedLevel.Value(), level);
  EXPECT_EQ(Money().Value(), 1);
}

TEST_P(UpgradeMenuScreenTest, AStationGameClosesTheMenuAndHidesItsButtonUntilItEnds) {
  Player* player = world.FindComponent<Player>();
  ASSERT_NE(player, nullptr);
  Tap(menu->enableButton->GetNode());
  ASSERT_TRUE(menu->IsOpen());
  player->GameStart();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(menu->enableButton->GetNode().ActiveSelf());
  player->GameEnd();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(menu->enableButton->GetNode().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, UpgradeMenuScreenTest,
                         ::testing::Values(ScreenCase{"Landscape1280x720", {1280, 720}},
                                           ScreenCase{"Portrait720x1280", {720, 1280}},
                                           ScreenCase{"Phone1080x2400", {1080, 2400}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
