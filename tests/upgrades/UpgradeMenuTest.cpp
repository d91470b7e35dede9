// The upgrade menu and its level-up buttons: the four faces (a table), hiring at level -1,
// covers and badges following the money, the maximum, link nodes, opening, closing, locking and
// the tabs — and that no click, from a tap or from code, overdraws the purse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"
#include "upgrades/UpgradeScene.h"

namespace cs::test {
namespace {

using Type = LevelDesigner::ObjectType;

// Handles to one offer: its level value, its row in the menu, and the buttons, texts and covers
// that its LevelUpButton switches. AddOffer fills them in; the world owns the targets, so an Offer
// is stale after StartProcess.
struct Offer {
  LevelUpButton* button = nullptr;
  LevelValue* level = nullptr;
  Node* base = nullptr;
  Button* hire = nullptr;
  Button* levelUp = nullptr;
  Text* price = nullptr;
  Text* states = nullptr;
  Text* extra = nullptr;
  Node* hireCover = nullptr;
  Node* levelUpCover = nullptr;
  Node* end = nullptr;
};

// The order matters: startMoney and StartProcess, then MakeMenu, which creates the pages, then
// AddOffer on one of those pages, then StartMenu. Changes to an offer's model belong between
// AddOffer and StartMenu, so that Init sees them.
class MenuTest : public UpgradeScene {
 protected:
  // AddOffer returns references into this vector and tests hold up to three at once. The reserve
  // keeps them valid for up to eight offers; beyond that a reallocation would leave them dangling.
  MenuTest() { offers.reserve(8); }

  Node& UI(const std::string& name, Node& parent) { return world->NewNode(name, &parent); }

  // `page` has to be the market or worker page from MakeMenu, as StartMenu later sorts the offers
  // by this parent. `level` is the default of a saved value called `name`, so names must differ
  // within a test.
  Offer& AddOffer(const std::string& name, int level, Type type, Node& page) {
    Offer& o = offers.emplace_back();
    o.level = &AddLevel(name, level);
    Node& n = UI(name + "Offer", page);
    o.button = &n.AddComponent<LevelUpButton>();
    // The button component sits on the very node it hides. While the offer is hidden its own node
    // is inactive, and it still has to notice when its link node is switched on.
    o.base = &n;
    o.hire = &UI("Hire", n).AddComponent<Button>();
    o.levelUp = &UI("LevelUp", n).AddComponent<Button>();
    o.price = &UI("Price", n).AddComponent<Text>();
    o.states = &UI("States", n).AddComponent<Text>();
    o.extra = &UI("Extra", n).AddComponent<Text>();
    o.hireCover = &UI("HireCover", n);
    o.levelUpCover = &UI("LevelUpCover", n);
    o.end = &UI("End", n);
    LevelUpButton& b = *o.button;
    b.model.level = o.level;
    b.model.myObjectType = type;
    b.view.baseObject = o.base;
    b.view.emptyButton = o.hire;
    b.view.normalButton = o.levelUp;
    b.view.priceTexts = {o.price};
    b.view.statesValue = o.states;
    b.view.additionalValue = o.extra;
    b.view.emptyDisableCover = o.hireCover;
    b.view.normalDisableCover = o.levelUpCover;
    b.view.endCover = o.end;
    return o;
  }

  /// The menu: open button, panel (tab row, and the pages' holder: background, market page, worker
  /// page), badges.
  UpgradeMenu& MakeMenu() {
    Node& ui = UI("MenuUI", *levels);
    menu = &ui.AddComponent<UpgradeMenu>();
    menu->enableButton = &UI("OpenButton", ui).AddComponent<Button>();
    panel = &UI("Panel", ui);
    menu->upGradeBaseObject = panel;
    Node& tabs = UI("Tabs", *panel);
    Node& pages = UI("Pages", *panel);
    // Takes sibling index 0, which leaves 1 and 2 to the pages. The tab checks count on this: the
    // page in front has index 2.
    UI("Background", pages);
    market = &UI("MarketPage", pages);
    worker = &UI("WorkerPage", pages);
    menu->marketMenu = market;
    menu->workerMenu = worker;
    menu->marketTab = &UI("MarketTab", tabs).AddComponent<Button>();
    menu->workerTab = &UI("WorkerTab", tabs).AddComponent<Button>();
    menu->disableButton = &UI("CloseButton", *panel).AddComponent<Button>();
    menu->exclamationMarket = &UI("MarketBadge", tabs);
    menu->exclamationWorker = &UI("WorkerBadge", tabs);
    // This badge hangs beside the panel and not inside it, unlike the two page badges in the tab
    // row, so closing the panel does not hide it.
    menu->exclamationsAny = {&UI("OpenBadge", ui)};
    return *menu;
  }

  void StartMenu() {
    // An offer whose parent is the market page goes into the market list, and any other into the
    // worker list. The list decides which page badge the offer can light.
    for (Offer& o : offers) {
      (o.base->Parent() == market ? menu->levelUpButtonsMarket : menu->levelUpButtonsWorker).push_back(o.button);
    }
    // The level values have to be bound before Init, which sets the first faces and badges from
    // the levels and the money.
    SpawnLevels();
    menu->Init();
  }

  // Reads the node's own flag, not its state in the hierarchy: the page badges lie inside the
  // panel, which starts closed, so they would otherwise count as off whatever the money.
  bool Badge(Node* n) const { return n->ActiveSelf(); }

  std::vector<Offer> offers;
  UpgradeMenu* menu = nullptr;
  Node* panel = nullptr;
  Node* market = nullptr;
  Node* worker = nullptr;
};

// ---- the faces ---------------------------------------------------------------------------------

enum class Face { Hidden, Hire, LevelUp, End };

// One row of the table. A Hidden row ends the test early, so its `covered`, `clickable` and
// `price` columns are not checked.
struct FaceCase {
  const char* name;
  int level;
  int money;
  int link;  // -1 no link node, 0 inactive, 1 active
  bool reverse;
  Face face;
  bool covered;
  bool clickable;
  bool anyActive;
  int price;
};
// Lets GoogleTest print the row's name in its messages instead of the struct's bytes.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

// MenuTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FaceTable : public MenuTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceTable, ShowsTheFaceOfItsLevelMoneyAndLink) {
  const FaceCase& c = GetParam();
  startMoney = c.money;
  StartProcess();
  MakeMenu();
  Offer& o = AddOffer("Staff", c.level, Type::BackWork1, *worker);
  Node* link = nullptr;
  // With -1 linkObject keeps its default, and the offer shows without any condition. 0 and 1 give
  // it a node that is off or on before StartMenu runs.
  if (c.link >= 0) {
    link = &UI("Link", *levels);
    link->SetActive(c.link == 1);
    o.button->model.linkObject = link;
  }
  // Turns the link rule round: with the flag set, an inactive link shows the offer and an active
  // one hides it. Both states are in the table for both settings.
  o.button->model.reverseLinkFlag = c.reverse;
  StartMenu();

  EXPECT_EQ(o.base->ActiveSelf(), c.face != Face::Hidden);
  EXPECT_EQ(o.button->IsAnyActive.Value(), c.anyActive);
  EXPECT_EQ(Badge(menu->exclamationWorker), c.anyActive);
  EXPECT_EQ(Badge(menu->exclamationsAny[0]), c.anyActive);
  // The one offer is on the worker page, so the market badge has to stay dark even when the offer
  // can be paid.
  EXPECT_FALSE(Badge(menu->exclamationMarket));
  if (c.face == Face::Hidden) return;
  // At level 2 the price is 100 x 3 x 3 = 900, so the row with 899 is one short and covered. At
  // the maximum, level 10, the text still has to read 100 x 11 x 11 = 12100, though there is
  // nothing left to buy.
  EXPECT_EQ(o.price->text, std::to_string(c.price));
  EXPECT_EQ(o.hire->GetNode().ActiveSelf(), c.face == Face::Hire);
  EXPECT_EQ(o.levelUp->GetNode().ActiveSelf(), c.face == Face::LevelUp);
  EXPECT_EQ(o.extra->GetNode().ActiveSelf(), c.face == Face::LevelUp);
  EXPECT_EQ(o.end->ActiveSelf(), c.face == Face::End);
  EXPECT_EQ(o.hireCover->ActiveSelf(), c.face == Face::Hire && c.covered);
  EXPECT_EQ(o.levelUpCover->ActiveSelf(), c.face == Face::LevelUp && c.covered);
  // The End face has no button of its own, so the level-up button is checked in its place, with
  // `clickable` false in that row.
  const Button* face = c.face == Face::Hire ? o.hire : o.levelUp;
  EXPECT_EQ(face->interactable, c.clickable);
  // A button that is not the current face must be switched off as well as hidden; on the End face
  // this holds for both.
  if (c.face != Face::Hire) {
    EXPECT_FALSE(o.hire->interactable);
  }
  if (c.face != Face::LevelUp) {
    EXPECT_FALSE(o.levelUp->interactable);
  }
}

// BackWork1: 100 x (level + 1)^2 from level 1 on, 100 at or below 0; maximum 10.
INSTANTIATE_TEST_SUITE_P(
    Table, FaceTable,
    ::testing::Values(
        FaceCase{"HireAffordable", -1, 100, -1, false, Face::Hire, false, true, true, 100},
        FaceCase{"HireShort", -1, 99, -1, false, Face::Hire, true, false, false, 100},
        FaceCase{"LevelUpAffordable", 1, 400, -1, false, Face::LevelUp, false, true, true, 400},
        FaceCase{"LevelUpShort", 2, 899, -1, false, Face::LevelUp, true, false, false, 900},
        FaceCase{"EndEvenWithMoney", 10, 1000000, -1, false, Face::End, false, false, false, 12100},
        FaceCase{"LinkInactive", 0, 1000, 0, false, Face::Hidden, false, false, false, 0},
        FaceCase{"LinkActive", 0, 1000, 1, false, Face::LevelUp, false, true, true, 100},
        FaceCase{"ReversedLinkInactive", 0, 1000, 0, true, Face::LevelUp, false, true, true, 100},
        FaceCase{"ReversedLinkActive", 0, 1000, 1, true, Face::Hidden, false, false, false, 0}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

// ---- buying ------------------------------------------------------------------------------------

TEST_F(MenuTest, HiringAtLevelMinusOneTakesTheLevelZeroPriceAndShowsTheLevelUpFace) {
  // 550 covers two purchases: 100 for hiring (level -1 to 0) leaves 450, and 100 for the first
  // level-up (0 to 1) leaves 350. The next costs 100 x 2 x 2 = 400, so the staff button ends up
  // covered, 50 short.
  startMoney = 550;
  StartProcess();
  MakeMenu();
  Offer& staff = AddOffer("Staff", -1, Type::BackWork1, *worker);
  Offer& truck = AddOffer("Truck", 0, Type::Truck, *market);
  StartMenu();
  ASSERT_TRUE(staff.hire->GetNode().ActiveSelf());
  EXPECT_EQ(staff.price->text, "100");

  // Click does its work before it returns: no frame is stepped in this test, so the level, the
  // purse and the faces must all be up to date on the next line.
  staff.hire->Click();
  EXPECT_EQ(staff.level->Value(), 0);
  EXPECT_EQ(money->Value(), 450);
  EXPECT_FALSE(staff.hire->GetNode().ActiveSelf());
  EXPECT_TRUE(staff.levelUp->GetNode().ActiveSelf());
  EXPECT_EQ(staff.price->text, "100") << "level 0 costs as much again";
  EXPECT_EQ(staff.states->text, "0") << "3 / 20 truncated";

  staff.levelUp->Click();
  EXPECT_EQ(staff.level->Value(), 1);
  EXPECT_EQ(money->Value(), 350);
  EXPECT_EQ(staff.price->text, "400");
  EXPECT_TRUE(staff.levelUpCover->ActiveSelf()) << "350 < 400";
  EXPECT_FALSE(staff.levelUp->interactable);
  // The truck is never clicked here. Its cover has to come from the change of money alone: 550
  // would have paid its 480, but 450 and then 350 do not.
  EXPECT_TRUE(truck.levelUpCover->ActiveSelf()) << "every button follows the money: 350 < the truck's price";
  EXPECT_FALSE(Badge(menu->exclamationWorker));
  EXPECT_FALSE(Badge(menu->exclamationsAny[0]));
}

// 399 is one short of the 400 that level 1 costs, and the other offer is already at the maximum of
// 10. The click itself has to refuse, as a call from code does not depend on the button being
// shown or enabled.
TEST_F(MenuTest, AClickThatCannotBePaidOrIsPastTheMaximumChangesNothing) {
  startMoney = 399;
  StartProcess();
  MakeMenu();
  Offer& short_ = AddOffer("Short", 1, Type::BackWork1, *worker);
  Offer& top = AddOffer("Top", 10, Type::BackWork1, *worker);
  StartMenu();
  short_.levelUp->Click();  // from code, whatever the interactable flag says
  top.levelUp->Click();
  top.hire->Click();
  EXPECT_EQ(money->Value(), 399);
  EXPECT_EQ(short_.level->Value(), 1);
  EXPECT_EQ(top.level->Value(), 10);
}

TEST_F(MenuTest, BadgesFollowTheMoneyPerPage) {
  startMoney = 0;
  StartProcess();
  MakeMenu();
  Offer& staff = AddOffer("Staff", -1, Type::BackWork1, *worker);   // 100
  Offer& truck = AddOffer("Truck", 0, Type::Truck, *market);       // 480
  Offer& stock = AddOffer("Stock", 0, Type::BoxStockCount, *market);  // 200
  StartMenu();
  // Reads the three badges afresh at each call, in the order market, worker, any. "-WA" means that
  // something can be bought on the worker page only; the last letter shows when either page has an
  // offer within reach.
  const auto badges = [&] {
    return std::string(Badge(menu->exclamationMarket) ? "M" : "-") + (Badge(menu->exclamationWorker) ? "W" : "-") +
           (Badge(menu->exclamationsAny[0]) ? "A" : "-");
  };
  EXPECT_EQ(badges(), "---");
  // 100 pays for hiring the staff but not for the stock at 200 or the truck at 480. At 200 the
  // stock comes within reach and lights the market badge, although the truck on the same page is
  // still too dear.
  money->SetValue(100);
  EXPECT_EQ(badges(), "-WA");
  money->SetValue(200);
  EXPECT_EQ(badges(), "MWA");
  EXPECT_TRUE(stock.button->IsAnyActive.Value());
  EXPECT_FALSE(truck.button->IsAnyActive.Value());
  staff.hire->Click();  // 200 - 100: the stock level-up is out of reach now
  EXPECT_EQ(money->Value(), 100);
  EXPECT_EQ(badges(), "-WA") << "level 0 staff costs 100 again";
  // One short of the 100 that the staff costs at level 0, so the last offer within reach drops out
  // and the shared badge goes dark with it.
  money->SetValue(99);
  EXPECT_EQ(badges(), "---");
}

// No frame is stepped between switching the link and the checks, so the offer has to follow the
// activation itself; looking at the link once per frame would come too late. The purse of 1000
// covers the hire at 100, so the badge depends on the link alone.
TEST_F(MenuTest, ActivatingTheLinkNodeShowsTheOfferAtOnce) {
  startMoney = 1000;
  StartProcess();
  MakeMenu();
  Offer& o = AddOffer("Staff", -1, Type::BackWork1, *worker);
  Node& link = UI("Shelf", *levels);
  link.SetActive(false);
  o.button->model.linkObject = &link;
  StartMenu();
  EXPECT_FALSE(o.base->ActiveSelf());
  EXPECT_FALSE(Badge(menu->exclamationWorker)) << "a hidden offer never counts";
  link.SetActive(true);
  EXPECT_TRUE(o.base->ActiveSelf());
  EXPECT_TRUE(o.hire->GetNode().ActiveSelf());
  EXPECT_TRUE(Badge(menu->exclamationWorker));
  link.SetActive(false);
  EXPECT_FALSE(o.base->ActiveSelf());
  EXPECT_FALSE(Badge(menu->exclamationWorker));
}

// ---- the panel ---------------------------------------------------------------------------------

TEST_F(MenuTest, OpenCloseLockAndTabs) {
  // No StartProcess is needed: the fixture's constructor has already built a world, and its empty
  // purse will do, as nothing is bought here.
  MakeMenu();
  AddOffer("Staff", -1, Type::BackWork1, *worker);
  StartMenu();
  Node& open = menu->enableButton->GetNode();
  EXPECT_FALSE(panel->ActiveSelf()) << "starts closed";
  EXPECT_TRUE(open.ActiveSelf());

  menu->enableButton->Click();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(open.ActiveSelf());
  menu->disableButton->Click();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(open.ActiveSelf());

  // The panel is opened first so that the lock has something to close. Locking has to hide the
  // open button too, or the menu could be opened again in the middle of a station game.
  menu->SetView(true);
  menu->SetViewEnable(false);  // a station game starts
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(open.ActiveSelf());
  // Unlocking brings back only the open button. The panel was open before the lock but stays
  // closed until the player asks for it.
  menu->SetViewEnable(true);  // and ends
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(open.ActiveSelf());

  // The background has index 0, the market page 1 and the worker page 2. It is an ASSERT because
  // the checks below count from this order: a tab moves its page to the end, and the other page
  // slides down to 1.
  ASSERT_EQ(worker->SiblingIndex(), 2) << "the worker page starts on top";
  menu->marketTab->Click();
  EXPECT_EQ(market->SiblingIndex(), 2) << "last: drawn and hit above the other";
  EXPECT_EQ(worker->SiblingIndex(), 1);
  // A second click on the same tab must not swap the pages back: the tab selects its page and does
  // not toggle.
  menu->marketTab->Click();
  EXPECT_EQ(market->SiblingIndex(), 2) << "the same tab again changes nothing";
  EXPECT_EQ(worker->SiblingIndex(), 1);
  menu->workerTab->Click();
  EXPECT_EQ(worker->SiblingIndex(), 2);
  EXPECT_EQ(market->SiblingIndex(), 1);
}

// The level is taken away before StartMenu, so both the set-up and the click run with a null
// level. The purse of 1000 would easily pay the 100 of level 0, so an unchanged amount shows that
// the click charged nothing.
TEST_F(MenuTest, AButtonWithoutALevelStaysInert) {
  startMoney = 1000;
  StartProcess();
  MakeMenu();
  Offer& o = AddOffer("Staff", 0, Type::BackWork1, *worker);
  o.button->model.level = nullptr;
  StartMenu();
  o.levelUp->Click();
  EXPECT_EQ(money->Value(), 1000);
  EXPECT_FALSE(o.button->IsAnyActive.Value());
}

}  // namespace
}  // namespace cs::test
