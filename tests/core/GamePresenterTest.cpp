/*
 * Checks that GamePresenter sets up the managers in a fixed order with the references they need,
 * and joins the player, the back button, the view and the upgrade menu into one start-and-end
 * cycle. Build makes a tree of fakes around a real UIView, Button and GamePresenter, and spawning
 * that tree runs the set-up. The fakes append to one shared log, so a single comparison checks
 * both which calls came and their order across objects. Tests clear the log between phases so that
 * each comparison covers one phase. A last test drives UIView alone through its two states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AdditiveManagerSetup.h"
#include "core/CustomerManagerSetup.h"
#include "core/GamePresenter.h"
#include "core/RegisterManagerSetup.h"
#include "core/ShelvesManagerSetup.h"
#include "core/StationGamePlayer.h"
#include "core/StockBoxManagerSetup.h"
#include "core/UIView.h"
#include "core/UpgradeMenuSetup.h"
#include "core/WorkerManagerSetup.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace cs {
namespace {

using Log = std::vector<std::string>;

// Fakes of the managers: each records its calls, and what it was handed, in one shared log.
struct FakeRegister : Component, RegisterManagerSetup {
  Log* log = nullptr;
  void Init() override { log->push_back("register.Init"); }
};
struct FakeStock : Component, StockBoxManagerSetup {
  Log* log = nullptr;
  void Init() override { log->push_back("stock.Init"); }
};
struct FakeShelves : Component, ShelvesManagerSetup {
  Log* log = nullptr;
  RegisterManagerSetup* r = nullptr;
  StockBoxManagerSetup* s = nullptr;
  WorkerManagerSetup* w = nullptr;
  CustomerManagerSetup* c = nullptr;
  // Keeps the pointers it was handed so that the set-up test can compare them with the fakes made
  // in Build.
  void Init(RegisterManagerSetup* r_, StockBoxManagerSetup* s_, WorkerManagerSetup* w_, CustomerManagerSetup* c_) override {
    log->push_back("shelves.Init");
    r = r_, s = s_, w = w_, c = c_;
  }
};
struct FakeWorkers : Component, WorkerManagerSetup {
  Log* log = nullptr;
  RegisterManagerSetup* r = nullptr;
  StockBoxManagerSetup* s = nullptr;
  ShelvesManagerSetup* sh = nullptr;
  CustomerManagerSetup* c = nullptr;
  void Init(RegisterManagerSetup* r_, StockBoxManagerSetup* s_, ShelvesManagerSetup* sh_, CustomerManagerSetup* c_) override {
    log->push_back("worker.Init");
    r = r_, s = s_, sh = sh_, c = c_;
  }
};
struct FakeCustomers : Component, CustomerManagerSetup {
  Log* log = nullptr;
  RegisterManagerSetup* r = nullptr;
  StockBoxManagerSetup* s = nullptr;
  ShelvesManagerSetup* sh = nullptr;
  WorkerManagerSetup* w = nullptr;
  void Init(RegisterManagerSetup* r_, StockBoxManagerSetup* s_, ShelvesManagerSetup* sh_, WorkerManagerSetup* w_) override {
    log->push_back("customer.Init");
    r = r_, s = s_, sh = sh_, w = w_;
  }
};
struct FakeAdditive : Component, AdditiveManagerSetup {
  Log* log = nullptr;
  UpgradeMenuSetup* menu = nullptr;
  void Init(UpgradeMenuSetup* m) override {
    log->push_back("additive.Init");
    menu = m;
  }
};
// The menu notes the view's state at each switch, to show which of the two ran first.
struct FakeMenu : Component, UpgradeMenuSetup {
  Log* log = nullptr;
  UIView* view = nullptr;
  Button* back = nullptr;
  // Reads the button while Init runs, so the entry tells whether the view had already hidden it:
  // "shown" means the menu was set up before the view.
  void Init() override {
    log->push_back(std::string("menu.Init, back button ") + (back->GetNode().ActiveSelf() ? "shown" : "hidden"));
  }
  // On a start the view goes first and already reports "in game"; on an end the menu goes first
  // and the view still reports "in game". The same words with opposite flags therefore pin down
  // both orders.
  void SetViewEnable(bool active) override {
    log->push_back(std::string("menu.SetViewEnable(") + (active ? "true" : "false") + "), view " +
                   (view->IsInGame() ? "in game" : "in shop"));
  }
};
// The player raises OnGameEnd from GameEnd, as the worker does.
struct FakePlayer : Component, StationGamePlayer {
  Log* log = nullptr;
  // Raising the event inside the call lets one click run the whole chain before it returns:
  // GameEnd is logged, then the event's listeners switch the menu and the view.
  void GameEnd() override {
    log->push_back("player.GameEnd");
    OnGameEnd.Invoke();
  }
};

// The raw pointers stay null until Build sets them, so a test has to call Build before it touches
// any of them. They refer to objects made in `world`.
class GamePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessContext::Reset(); }

  /// Builds the shop root with every reference set (or not) and spawns it.
  void Build(bool withManagers = true) {
    // NewNode leaves the tree unspawned, so nothing wakes until the Spawn at the end, when every
    // reference is in place.
    Node& root = world.NewNode("Game");
    // Hands over the log before Init can run, because the fakes write through that pointer without
    // a null check. The `auto&` return type matters too: the address taken by the caller is then
    // that of the component in the tree, not of a copy.
    auto made = [&](auto& c) -> auto& {
      c.log = &log;
      return c;
    };
    shelf = &made(world.NewNode("Shelves", &root).AddComponent<FakeShelves>());
    stock = &made(world.NewNode("Stock", &root).AddComponent<FakeStock>());
    reg = &made(world.NewNode("Registers", &root).AddComponent<FakeRegister>());
    add = &made(world.NewNode("Additions", &root).AddComponent<FakeAdditive>());
    workers = &made(world.NewNode("Workers", &root).AddComponent<FakeWorkers>());
    customers = &made(world.NewNode("Customers", &root).AddComponent<FakeCustomers>());
    menu = &made(world.NewNode("Menu", &root).AddComponent<FakeMenu>());
    player = &made(world.NewNode("Player", &root).AddComponent<FakePlayer>());

    Node& ui = world.NewNode("UI", &root);
    view = &ui.AddComponent<UIView>();
    back = &world.NewNode("Back", &ui).AddComponent<Button>();
    controls = &world.NewNode("StationControls", &ui);
    // The controls start hidden while the back button starts shown, so ShopLayout holds after
    // Build only if the set-up itself hides the button.
    controls->SetActive(false);
    shopControls = &world.NewNode("ShopControls", &ui);
    view->backButton = back;
    // The back button is in the same list as the station controls, so it appears and disappears
    // with them.
    view->inGameEnableObjects = {&back->GetNode(), controls};
    view->inGameDisableObjects = {shopControls};
    menu->view = view;
    menu->back = back;

    // The root wakes last, as the shop scene has it.
    presenter = &world.NewNode("Presenter", &root).AddComponent<GamePresenter>();
    presenter->uiView = view;
    presenter->player = player;
    presenter->upgradeMenu = menu;
    // Without managers the fakes still sit in the tree, but the presenter has no pointers to them,
    // so none of their Init entries may appear in the log.
    if (withManagers) {
      presenter->shelvesManager = shelf;
      presenter->customerManager = customers;
      presenter->workerManager = workers;
      presenter->registerManager = reg;
      presenter->additiveManager = add;
      presenter->stockBoxManager = stock;
    }
    // Runs the presenter's set-up before it returns: the tests read the complete log straight
    // after Build, without a Step.
    world.Spawn(root);
  }

  // All three nodes must agree, so a half-finished switch satisfies neither this check nor
  // ShopLayout.
  bool InGameLayout() const {
    return back->GetNode().ActiveSelf() && controls->ActiveSelf() && !shopControls->ActiveSelf();
  }
  bool ShopLayout() const {
    return !back->GetNode().ActiveSelf() && !controls->ActiveSelf() && shopControls->ActiveSelf();
  }

  World world;
  Log log;
  FakeShelves* shelf = nullptr;
  FakeStock* stock = nullptr;
  FakeRegister* reg = nullptr;
  FakeAdditive* add = nullptr;
  FakeWorkers* workers = nullptr;
  FakeCustomers* customers = nullptr;
  FakeMenu* menu = nullptr;
  FakePlayer* player = nullptr;
  UIView* view = nullptr;
  Button* back = nullptr;
  Node* controls = nullptr;
  Node* shopControls = nullptr;
  GamePresenter* presenter = nullptr;
};

TEST_F(GamePresenterTest, SetsTheManagersUpInTheFixedOrderWithTheirReferences) {
  Build();
  // The extra parentheses around a list of several entries keep the preprocessor from splitting
  // the macro's arguments at the commas inside the braces.
  EXPECT_EQ(log, (Log{"register.Init", "shelves.Init", "stock.Init", "additive.Init", "worker.Init", "customer.Init",
                      "menu.Init, back button shown"}));
  EXPECT_TRUE(ShopLayout()) << "the view's Init comes last and hides the back button";

  // Shelves is set up second but is handed the workers and customers, whose own Init comes fifth
  // and sixth. An Init can store such a pointer, but cannot count on the object behind it being
  // set up yet.
  EXPECT_EQ(shelf->r, reg);
  EXPECT_EQ(shelf->s, stock);
  EXPECT_EQ(shelf->w, workers);
  EXPECT_EQ(shelf->c, customers);
  EXPECT_EQ(add->menu, menu);
  EXPECT_EQ(workers->r, reg);
  EXPECT_EQ(workers->s, stock);
  EXPECT_EQ(workers->sh, shelf);
  EXPECT_EQ(workers->c, customers);
  EXPECT_EQ(customers->r, reg);
  EXPECT_EQ(customers->s, stock);
  EXPECT_EQ(customers->sh, shelf);
  EXPECT_EQ(customers->w, workers);
}

TEST_F(GamePresenterTest, StationGameSwitchesTheViewAndTheMenuInTheWiredOrder) {
  Build();
  log.clear();

  player->OnGameStart.Invoke();
  EXPECT_TRUE(InGameLayout());
  EXPECT_EQ(log, Log{"menu.SetViewEnable(false), view in game"}) << "the view switches first on start";

  log.clear();
  back->Click();
  EXPECT_EQ(log, (Log{"player.GameEnd", "menu.SetViewEnable(true), view in game"})) << "the menu switches first on end";
  EXPECT_TRUE(ShopLayout());

  log.clear();
  back->Click();  // one GameEnd per click, even with the view already in the shop state
  // The first click left the view in the shop state, so this entry ends in "in shop"; the menu is
  // still told to enable itself again.
  EXPECT_EQ(log, (Log{"player.GameEnd", "menu.SetViewEnable(true), view in shop"}));
  EXPECT_TRUE(ShopLayout());
}

TEST_F(GamePresenterTest, AbsentManagersAreSkippedAndTheWiringStillWorks) {
  Build(/*withManagers=*/false);
  EXPECT_EQ(log, Log{"menu.Init, back button shown"});
  player->OnGameStart.Invoke();
  EXPECT_TRUE(InGameLayout());

  ProcessContext::Reset();
  // Nothing is asserted here: the check is that a presenter whose references are all null can wake
  // without a crash.
  World empty;
  empty.CreateNode("Presenter").AddComponent<GamePresenter>();  // no references at all: nothing to do
}

TEST_F(GamePresenterTest, AClickAfterThePlayerIsGoneReachesNothing) {
  Build();
  player->OnGameStart.Invoke();
  // Destroy only marks the node, and the following Step completes the removal, so the click below
  // meets a player that is really gone.
  player->GetNode().Destroy();
  world.Step(1.0f / 60.0f);
  // Drops the entries of the set-up and of the game start, so whatever is logged afterwards can
  // only come from the click.
  log.clear();
  back->Click();
  EXPECT_TRUE(log.empty());
}

// An ignored call is made visible by changing a node by hand first: had the call been carried out,
// it would have set that node back.
TEST(UIViewTest, StartAndEndSwitchOnceAndOnlyFromTheOtherState) {
  ProcessContext::Reset();
  World world;
  auto& view = world.CreateNode("UI").AddComponent<UIView>();
  Node& shown = world.CreateNode("StationControls");
  shown.SetActive(false);
  Node& hidden = world.CreateNode("ShopControls");
  Node& gone = world.CreateNode("Gone");
  view.inGameEnableObjects = {&shown, &gone};
  view.inGameDisableObjects = {&hidden};
  // The view's list still names this node when the Step removes it, so the later switches have to
  // get past an entry whose node no longer exists.
  gone.Destroy();
  world.Step(1.0f / 60.0f);

  view.GameEnd();  // never started: nothing changes
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());

  view.GameStart();
  shown.SetActive(false);  // something else hid it meanwhile
  view.GameStart();        // already in game: ignored
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());

  view.GameEnd();
  EXPECT_TRUE(hidden.ActiveSelf());
  hidden.SetActive(false);
  view.GameEnd();  // already in the shop: ignored
  EXPECT_FALSE(hidden.ActiveSelf());
}

}  // namespace
}  // namespace cs
