// Worker cards and the job board: the card's states (a table), hiring, the shared price row,
// the maximum, covers that wait for a level change, the card pool, and the board opening the
// menu after the stand's invite second.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "upgrades/JobBoard.h"
#include "upgrades/UpgradeButtonPool.h"
#include "upgrades/UpgradeMenu.h"
#include "upgrades/UpgradeScene.h"
#include "upgrades/WorkerUpGradeModel.h"
#include "upgrades/WorkerUpGradeView.h"
#include "upgrades/WorkerUpgradePresenter.h"

namespace cs::test {
namespace {

using Type = LevelDesigner::ObjectType;

// Adds nothing to Worker; it only gives MakeCard a component type to attach, whose two levels the
// fixture then sets by hand.
class StaffMember : public Worker {};

// Plain pointers to the pieces MakeCard creates through the world. The struct frees nothing, so
// returning it by value copies only the addresses.
struct Card {
  WorkerUpGradeModel* model = nullptr;
  WorkerUpGradeView* view = nullptr;
  WorkerUpgradePresenter* presenter = nullptr;
  LevelValue* work = nullptr;
  LevelValue* speed = nullptr;
  Node* link = nullptr;
};

class CardTest : public UpgradeScene {
 protected:
  // Builds and wires one card but does not start it: the presenter does nothing for the test until
  // StartCard calls its Init. The work level drives both hiring and button A, the speed level
  // drives button B.
  Card MakeCard(int work, int speed, Type type = Type::BackWork2) {
    Card c;
    c.work = &AddLevel("Work", work);
    c.speed = &AddLevel("Speed", speed);
    Node& staffNode = world->NewNode("Staff", levels);
    auto& staff = staffNode.AddComponent<StaffMember>();
    staff.LevelWork = c.work;
    staff.LevelSpeed = c.speed;
    // The link node is a sibling of the card, not its parent, so a test can switch it off and then
    // see whether the card's own active flag follows.
    c.link = &world->NewNode("Link", levels);

    Node& card = world->NewNode("Card", levels);
    c.model = &card.AddComponent<WorkerUpGradeModel>();
    // The model gets no levels of its own here; it is given the staff member, which holds the same
    // two LevelValue objects that the test changes through Card.
    c.model->targetWorker = &staff;
    c.model->activeLinkObject = c.link;
    c.model->myObjectType = type;
    c.view = &card.AddComponent<WorkerUpGradeView>();
    WorkerUpGradeView& v = *c.view;
    const auto button = [&](const char* name) { return &world->NewNode(name, &card).AddComponent<Button>(); };
    const auto text = [&](const char* name) { return &world->NewNode(name, &card).AddComponent<Text>(); };
    const auto node = [&](const char* name) { return &world->NewNode(name, &card); };
    v.here = button("Hire");
    v.herePrice = text("HirePrice");
    v.hereCover = node("HireCover");
    v.upGradeA = button("A");
    v.upGradeAPrice = text("APrice");
    v.upGradeACover = node("ACover");
    v.endCoverA = node("AEnd");
    v.upGradeB = button("B");
    v.upGradeBPrice = text("BPrice");
    v.upGradeBCover = node("BCover");
    v.endCoverB = node("BEnd");
    c.presenter = &card.AddComponent<WorkerUpgradePresenter>();
    c.presenter->model = c.model;
    c.presenter->view = c.view;
    return c;
  }

  void StartCard(Card& c) {
    SpawnLevels();
    c.presenter->Init(nullptr);
  }

  // Encodes the card as eight characters in a fixed order, a letter where the node's own active
  // flag is set and '-' where it is not. For example "--a--bc-" means that hiring is gone, A is
  // offered uncovered, B is offered under its cover and neither end cover shows. Since ActiveSelf
  // is read on each node, hiding the whole card would not change the string.
  static std::string Shown(const Card& c) {
    const WorkerUpGradeView& v = *c.view;
    std::string s;
    const auto mark = [&s](bool on, char letter) { s += on ? letter : '-'; };
    mark(v.here->GetNode().ActiveSelf(), 'h');
    mark(v.hereCover->ActiveSelf(), 'c');
    mark(v.upGradeA->GetNode().ActiveSelf(), 'a');
    mark(v.upGradeACover->ActiveSelf(), 'c');
    mark(v.endCoverA->ActiveSelf(), 'e');
    mark(v.upGradeB->GetNode().ActiveSelf(), 'b');
    mark(v.upGradeBCover->ActiveSelf(), 'c');
    mark(v.endCoverB->ActiveSelf(), 'e');
    return s;
  }
};

// One row of the table. Visibility and clickability are checked separately, and also for hidden
// buttons: NotHiredShort expects A and B to be clickable although they are not shown and 999 is
// below their price of 1000.
struct CardCase {
  // Also becomes the suffix of the generated test's name, so it must be unique in the table and
  // consist of letters and digits.
  const char* name;
  int work;
  int speed;
  // The amounts sit on the edges of the price rule: 1000 is just enough for a price of 1000 and
  // 999 is not, while 3999 misses the speed price at level 1, 1000 x (1 + 1)^2 = 4000, by one.
  int money;
  const char* shown;  // hire, cover, A, cover, end A, B, cover, end B
  bool hireClickable;
  bool aClickable;
  bool bClickable;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CardCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardTable : public CardTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardTable, ShowsTheButtonsOfItsLevelsAndMoney) {
  const CardCase& c = GetParam();
  startMoney = c.money;
  StartProcess();
  Card card = MakeCard(c.work, c.speed);
  StartCard(card);
  EXPECT_EQ(Shown(card), c.shown);
  EXPECT_EQ(card.view->here->interactable, c.hireClickable);
  EXPECT_EQ(card.view->upGradeA->interactable, c.aClickable);
  EXPECT_EQ(card.view->upGradeB->interactable, c.bClickable);
}

// BackWork2: 1000 x (level + 1)^2 from level 1 on, 1000 at or below 0; both maxima 10.
INSTANTIATE_TEST_SUITE_P(
    Table, CardTable,
    ::testing::Values(CardCase{"NotHiredAffordable", -1, 0, 1000, "h-------", true, true, true},
                      CardCase{"NotHiredShort", -1, 0, 999, "hc------", false, true, true},
                      CardCase{"HiredAffordable", 0, 0, 1000, "--a--b--", true, true, true},
                      CardCase{"HiredShortOfBOnly", 0, 1, 3999, "--a--bc-", true, true, false},
                      CardCase{"WorkAtMaximum", 10, 2, 100000, "----eb--", false, false, true},
                      CardCase{"BothAtMaximum", 10, 10, 100000, "----e--e", false, false, false}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

// Follows the money through two purchases: 5000 - 1000 for hiring leaves 4000, and 4000 - 1000 for
// the first speed level leaves 3000. The next speed level costs 4000, so B ends up covered while
// A, still at 1000, stays open.
TEST_F(CardTest, HiringShowsBothUpgradesPricedFromTheSameRow) {
  startMoney = 5000;
  StartProcess();
  Card card = MakeCard(-1, 0);
  StartCard(card);
  EXPECT_EQ(card.view->herePrice->text, "1000");
  card.view->here->Click();
  EXPECT_EQ(card.work->Value(), 0);
  EXPECT_EQ(money->Value(), 4000);
  EXPECT_EQ(Shown(card), "--a--b--");
  EXPECT_EQ(card.view->upGradeAPrice->text, "1000");
  EXPECT_EQ(card.view->upGradeBPrice->text, "1000") << "equal levels, one row";

  card.view->upGradeB->Click();
  EXPECT_EQ(card.speed->Value(), 1);
  EXPECT_EQ(money->Value(), 3000);
  EXPECT_EQ(card.view->upGradeBPrice->text, "4000");
  EXPECT_EQ(Shown(card), "--a--bc-");
  card.view->upGradeB->Click();  // from code: short of 4000, nothing happens
  EXPECT_EQ(card.speed->Value(), 1);
  EXPECT_EQ(money->Value(), 3000);
}

TEST_F(CardTest, CoversWaitForALevelChangeAndTheLinkNodeShowsTheCard) {
  startMoney = 0;
  StartProcess();
  Card card = MakeCard(0, 0);
  StartCard(card);
  EXPECT_EQ(Shown(card), "--ac-bc-");
  money->SetValue(100000);
  EXPECT_EQ(Shown(card), "--ac-bc-") << "money alone does not refresh the card";
  // Work level 1 raises A's price to 4000 while B stays at 1000. The purse of 100000 covers both,
  // so one change of A's level clears B's cover as well.
  card.work->SetValue(1);  // a level change refreshes it
  EXPECT_EQ(Shown(card), "--a--b--");

  card.link->SetActive(false);
  // The speed change provides the refresh in which the card notices that its link node is off. The
  // test makes no claim about switching the link off by itself.
  card.speed->SetValue(2);
  EXPECT_FALSE(card.view->GetNode().ActiveSelf());
  card.link->SetActive(true);
  // Called by hand because no level changes after the link is back on.
  card.presenter->UpdateView();
  EXPECT_TRUE(card.view->GetNode().ActiveSelf());
}

// Cards come out in list order, a1 before a2, and a used-up list gives nullptr. The calls for B,
// for an unknown sample and for nullptr are placed between the two calls for A to show that they
// use up none of A's cards.
TEST_F(CardTest, ThePoolHandsOutEachReadyCardOnce) {
  Node& n = world->CreateNode("Pool");
  auto& pool = n.AddComponent<UpgradeButtonPool>();
  auto& a = world->CreateNode("SampleA").AddComponent<WorkerUpGradeView>();
  auto& b = world->CreateNode("SampleB").AddComponent<WorkerUpGradeView>();
  auto& other = world->CreateNode("Other").AddComponent<WorkerUpGradeView>();
  auto& a1 = world->CreateNode("A1").AddComponent<WorkerUpGradeView>();
  auto& a2 = world->CreateNode("A2").AddComponent<WorkerUpGradeView>();
  auto& b1 = world->CreateNode("B1").AddComponent<WorkerUpGradeView>();
  pool.samplePrefabA = &a;
  pool.samplePrefabB = &b;
  pool.uisA = {&a1, &a2};
  pool.uisB = {&b1};
  EXPECT_EQ(pool.GetUI(&a), &a1);
  EXPECT_EQ(pool.GetUI(&b), &b1);
  EXPECT_EQ(pool.GetUI(&b), nullptr);
  EXPECT_EQ(pool.GetUI(&other), nullptr);
  EXPECT_EQ(pool.GetUI(nullptr), nullptr);
  EXPECT_EQ(pool.GetUI(&a), &a2);
  EXPECT_EQ(pool.GetUI(&a), nullptr);
}

TEST_F(CardTest, TheJobBoardOpensTheMenuAfterTheInviteSecondAndLeavingKeepsItOpen) {
  SpawnLevels();
  Node& ui = world->CreateNode("Menu");
  auto& menu = ui.AddComponent<UpgradeMenu>();
  Node& panel = world->CreateNode("Panel", &ui);
  // The panel is a child of the menu's node, so opening and closing can be read from the panel's
  // own flag.
  menu.upGradeBaseObject = &panel;
  menu.enableButton = &world->CreateNode("Open", &ui).AddComponent<Button>();
  menu.Init();

  Node& boardNode = world->NewNode("JobBoard");
  auto& area = boardNode.AddComponent<BoxCollider>();
  area.isTrigger = true;
  // With this centre and size the trigger spans -1 to 1 in x and z and 0 to 2 in y, so a player
  // moved to the origin stands in the middle of its floor.
  area.center = {0, 1, 0};
  area.size = {2, 2, 2};
  auto& board = boardNode.AddComponent<JobBoard>();
  // The board's fields are filled in before Spawn, so they are in place when the board starts.
  board.isAdditiveObject = true;
  board.menu = &menu;
  world->Spawn(boardNode);
  Player& p = MakePlayer();
  EXPECT_TRUE(board.hideStandPoint);

  MoveTo({0, 0, 0});
  // 0.9 s and then 0.2 s more bracket the invite second: still closed at 0.9 s, open by 1.1 s.
  Seconds(0.9f);
  EXPECT_FALSE(panel.ActiveSelf());
  Seconds(0.2f);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_FALSE(menu.enableButton->GetNode().ActiveSelf());
  EXPECT_EQ(p.CurrentGame(), nullptr) << "no station game";

  MoveTo(kAway);
  EXPECT_TRUE(panel.ActiveSelf());
  menu.disableButton = nullptr;
  // Closes the menu by hand, since leaving the board did not. The second visit needs a hidden
  // panel to prove anything.
  menu.SetView(false);
  MoveTo({0, 0, 0});
  // Half a second on the board and one second away make 1.5 s in total, so an invite timer that
  // kept running after the player left would have opened the panel by the final check.
  Seconds(0.5f);
  MoveTo(kAway);
  Seconds(1.0f);
  EXPECT_FALSE(panel.ActiveSelf()) << "stepping off within the second opens nothing";
}

}  // namespace
}  // namespace cs::test
