// Worker: the event timer, levels to speeds and the hire state, the gauge above the head, and the
// station-game hand-shake.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/PlayerUIManager.h"
#include "characters/Worker.h"
#include "core/StateMachineMove.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemBox.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "platform/context/ProcessContext.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRegistry.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

#if __has_include("stations/PlayerStand.h")
// Checks a Worker from outside: its clamped event timer, how level values drive its speeds and
// whether it is shown, the gauge that mirrors the timer, and what happens when a station game
// starts and ends. The fixture builds a floor with a navigation mesh and a fresh tuning table, and
// MakeWorker wires a complete worker before spawning it. Many checks read a result straight after
// a write, with no step between, because the worker is expected to react to its observed values at
// once. Steps appear where a destroyed node has to go or the state machine has to run.
#define CS_HAVE_PLAYER_STAND 1
#else
// With the flag at 0 the small PlayerStand below is compiled, and with it the test that reads its
// list of released workers.
#define CS_HAVE_PLAYER_STAND 0
namespace cs {
// Until the stations exist: the part of a station the worker calls back.
class PlayerStand : public Component {
 public:
  // Keeps one entry per call, repeats included, so a test can tell a second release from the
  // first.
  std::vector<Worker*> released;
  void GameEnd(Worker* worker) { released.push_back(worker); }
};
}  // namespace cs
#endif

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TestWorker : public Worker {
 public:
  using Worker::SetLevels;
  using Worker::StandbyPosition;
};

class WorkerScene : public ::testing::Test {
 protected:
  WorkerScene() : navigation(world.AddSystem<NavigationSystem>(world)) {
    ProcessContext::Reset();
    // One test swaps this table for another, so each fixture installs its own default one.
    LevelDesigner::SetInstance(std::make_shared<LevelDesigner>());
    Node& floor = world.CreateNode("floor");
    auto& f = floor.AddComponent<NavFloor>();
    // Half of the 0.1 thickness lies below the centre and half above, which puts the walking
    // surface at y = 0. The floor spans -10 to 10 on x and z, so the worker's (2, 0, 3) is on it.
    f.center = {0, -0.05f, 0};
    f.size = {20.0f, 0.1f, 20.0f};
    // The mesh is built from the floor, so this has to come after the NavFloor is set up.
    navigation.Build();
  }
  ~WorkerScene() override { ProcessContext::Reset(); }

  // A level value bound to a holder of its own (no save store needed).
  LevelValue& Level(Node& parent, const std::string& name, int value) {
    auto& level = world.NewNode(name, &parent).AddComponent<LevelValue>();
    level.sampleName = name;
    level.SetLevel(std::make_shared<ObservableValue<int>>(value));
    return level;
  }

  // A worker at (2, 0, 3) with levels, a carried box and a gauge with a default icon and two icons.
  TestWorker& MakeWorker(int work = 0, int speed = 0) {
    Node& levels = world.CreateNode("Levels");
    workLevel = &Level(levels, "Work", work);
    speedLevel = &Level(levels, "Speed", speed);

    // The worker is put together unspawned and handed to the world last. Its start-up takes effect
    // within Spawn, as the tests that read the result without a step show, so levels, box and
    // gauge must be in place by then.
    Node& root = world.NewNode("Worker");
    root.SetPosition({2, 0, 3});
    root.AddComponent<NavMeshAgent>();
    root.AddComponent<StateMachineMove>();
    auto& worker = root.AddComponent<TestWorker>();
    worker.LevelWork = workLevel;
    worker.LevelSpeed = speedLevel;
    Node& boxNode = world.NewNode("Box", &root);
    worker.myBox = &boxNode.AddComponent<ItemBox>();
    worker.myBox->itemPoints.push_back(&world.NewNode("Point", &boxNode));

    Node& gaugeNode = world.NewNode("Gauge", &root);
    gauge = &gaugeNode.AddComponent<PlayerUIManager>();
    // The fill and the icon hang below this frame, so switching the frame off hides both while the
    // manager's own node stays active.
    gauge->gaugeObject = &world.NewNode("Frame", &gaugeNode);
    gauge->gaugeImage = &world.NewNode("Fill", gauge->gaugeObject).AddComponent<Image>();
    gauge->icon = &world.NewNode("Icon", gauge->gaugeObject).AddComponent<Image>();
    gauge->defaultIcon = "Exclamation";
    gauge->icons = {"Banana", "Coin"};
    worker.gaugeUIManager = gauge;
    world.Spawn(root);
    return worker;
  }

  // Sprites are compared by address, which works as long as the registry gives the same object for
  // the same name.
  const Sprite* IconSprite() const { return gauge->icon->sprite.get(); }
  const Sprite* Named(const char* name) const { return SpriteRegistry::Current().Find(name).get(); }

  World world;
  NavigationSystem& navigation;
  LevelValue* workLevel = nullptr;
  LevelValue* speedLevel = nullptr;
  PlayerUIManager* gauge = nullptr;
};

// ---- event timer ----------------------------------------------------------------------------

struct TimerCase {
  const char* name;
  float start;
  float add;  // SumEventTimer argument, or NaN for a plain write of `start`
  float stored;
  bool complete;
  bool nearComplete;
};

class WorkerTimer : public WorkerScene, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(WorkerTimer, WritesAreClampedAndThresholdsRead) {
  const TimerCase c = GetParam();
  TestWorker& worker = MakeWorker();
  worker.SetEventTimer(c.start);
  // NaN marks a case without a sum; it needs isnan because NaN never equals anything, itself
  // included.
  if (!std::isnan(c.add)) worker.SumEventTimer(c.add);
  EXPECT_FLOAT_EQ(worker.EventTimer(), c.stored);
  EXPECT_EQ(worker.IsCompleteTimer(), c.complete);
  EXPECT_EQ(worker.IsNearCompleteTimer(), c.nearComplete);
  EXPECT_FLOAT_EQ(gauge->gaugeImage->FillAmount(), c.stored) << "the gauge shows the timer";
}

constexpr float kNoAdd = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerTimer,
    ::testing::Values(TimerCase{"SaturatesAtOne", 0.9f, 0.3f, 1.0f, true, true},
                      TimerCase{"SaturatesAtZero", 0.2f, -0.5f, 0.0f, false, false},
                      TimerCase{"JustBelowNear", 0.69f, kNoAdd, 0.69f, false, false},
                      TimerCase{"Near", 0.7f, kNoAdd, 0.7f, false, true},
                      TimerCase{"NearBySum", 0.4f, 0.3f, 0.7f, false, true},
                      TimerCase{"WriteAboveOne", 7.0f, kNoAdd, 1.0f, true, true},
                      TimerCase{"WriteBelowZero", -3.0f, kNoAdd, 0.0f, false, false},
                      TimerCase{"ExactlyOne", 1.0f, kNoAdd, 1.0f, true, true},
                      TimerCase{"HugeSum", 0.5f, 1e30f, 1.0f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerScene, NaNWritesAreIgnoredAndResetEmpties) {
  TestWorker& worker = MakeWorker();
  worker.SetEventTimer(0.4f);
  worker.SetEventTimer(std::numeric_limits<float>::quiet_NaN());
  // Neither a write nor a sum may let NaN in: once stored, it would spoil every later sum.
  // Infinity is a different case, as it has an order and clamps to one.
  worker.SumEventTimer(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(worker.EventTimer(), 0.4f);
  worker.SumEventTimer(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(worker.IsCompleteTimer());
  worker.ResetEventTimer();
  EXPECT_EQ(worker.EventTimer(), 0.0f);
  EXPECT_EQ(gauge->gaugeImage->FillAmount(), 0.0f);
}

// ---- levels -----------------------------------------------------------------------------------

TEST_F(WorkerScene, AWorkLevelBelowZeroHidesTheWorkerAndZeroShowsItAtOnce) {
  TestWorker& worker = MakeWorker(-1, 0);
  EXPECT_FALSE(worker.GetNode().ActiveSelf());
  // The worker's node is inactive at this point, so its subscription to the level has to keep
  // working while it is hidden; otherwise nobody could be hired after the start.
  workLevel->SetValue(0);
  EXPECT_TRUE(worker.GetNode().ActiveInHierarchy());
  workLevel->SetValue(3);
  EXPECT_TRUE(worker.GetNode().ActiveSelf());
  workLevel->SetValue(-1);
  EXPECT_FALSE(worker.GetNode().ActiveSelf());
}

TEST_F(WorkerScene, SpeedsFollowTheLevelsThroughTheTuningTable) {
  // The two levels differ so that a speed looked up with the wrong one would not match.
  TestWorker& worker = MakeWorker(2, 1);
  const LevelDesigner& table = LevelDesigner::Instance();
  EXPECT_FLOAT_EQ(worker.Nav()->speed, table.GetStates(LevelDesigner::ObjectType::BackSpeed1, 1));
  EXPECT_EQ(worker.StandbyPosition(), glm::vec3(2, 0, 3));

  speedLevel->SetValue(4);
  // Guards the next check: if the table held the same speed for levels 1 and 4, a worker that
  // ignored the change would pass.
  ASSERT_NE(table.GetStates(LevelDesigner::ObjectType::BackSpeed1, 4),
            table.GetStates(LevelDesigner::ObjectType::BackSpeed1, 1));
  EXPECT_FLOAT_EQ(worker.Nav()->speed, table.GetStates(LevelDesigner::ObjectType::BackSpeed1, 4))
      << "at once, not at the next frame";
  EXPECT_FLOAT_EQ(worker.WalkSpeed(), worker.Nav()->speed);

  // The values are written through to the shared LevelValue objects, work first and speed second.
  // The register and unpacking speeds then both come from work level 5, the walking speed from
  // speed level 2.
  worker.SetLevels(5, 2);
  EXPECT_EQ(workLevel->Value(), 5);
  EXPECT_EQ(speedLevel->Value(), 2);
  EXPECT_FLOAT_EQ(worker.RegisterSpeed(), table.GetStates(LevelDesigner::ObjectType::FrontWork1, 5));
  EXPECT_FLOAT_EQ(worker.UnpackSpeed(), table.GetStates(LevelDesigner::ObjectType::BackWork1, 5));
  EXPECT_FLOAT_EQ(worker.Nav()->speed, table.GetStates(LevelDesigner::ObjectType::BackSpeed1, 2));
  EXPECT_EQ(worker.MaxStackCount(), table.maxStackCount);
  EXPECT_FLOAT_EQ(worker.GETItemSpeed(), table.getItemSpeed);

  // Not cached: a new table answers at once.
  auto faster = std::make_shared<LevelDesigner>();
  faster->getItemSpeed = 7.0f;
  // `table` refers to the instance being replaced here, so it must not be read after this line.
  LevelDesigner::SetInstance(faster);
  EXPECT_FLOAT_EQ(worker.GETItemSpeed(), 7.0f);
}

TEST_F(WorkerScene, AWorkerWithoutLevelValuesReadsLevelZeroAndStaysHired) {
  Node& root = world.NewNode("Bare");
  // No agent, state machine, box, gauge or levels are added by hand, yet Nav() and CurrentMode()
  // are used below, so the worker has to provide the first two itself and do without the rest.
  auto& worker = root.AddComponent<TestWorker>();
  world.Spawn(root);
  EXPECT_TRUE(root.ActiveSelf());
  EXPECT_FLOAT_EQ(worker.Nav()->speed, LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::BackSpeed1, 0));
  worker.SetGaugeActive(true, -1);  // no gauge: nothing happens
  worker.SetEventTimer(0.5f);
  worker.GameStart();
  worker.GameEnd();
  EXPECT_EQ(worker.CurrentMode(), static_cast<Worker::Mode>(StateMachine::DummyID)) << "Move is not registered";
}

// ---- gauge ------------------------------------------------------------------------------------

TEST_F(WorkerScene, GaugeStartsHiddenAndEmptyAndPicksItsIcon) {
  TestWorker& worker = MakeWorker();
  EXPECT_FALSE(gauge->gaugeObject->ActiveSelf());
  EXPECT_EQ(gauge->gaugeImage->FillAmount(), 0.0f) << "the subscription's first call empties it";

  worker.SetGaugeActive(true, 1);
  EXPECT_TRUE(gauge->gaugeObject->ActiveSelf());
  EXPECT_TRUE(gauge->IsGaugeActive());
  EXPECT_EQ(IconSprite(), Named("Coin"));

  // An index past the end of the list rejects the whole call, the visibility flag included, which
  // is why the hide request with icon 2 leaves the gauge showing.
  worker.SetGaugeActive(true, 2);  // only two icons
  EXPECT_EQ(IconSprite(), Named("Coin"));
  worker.SetGaugeActive(false, 2);
  EXPECT_TRUE(gauge->gaugeObject->ActiveSelf()) << "an unknown icon changes nothing";

  // Index -1 asks for the default icon, and the icon is set even when the same call hides the
  // gauge.
  worker.SetGaugeActive(false, -1);
  EXPECT_FALSE(gauge->gaugeObject->ActiveSelf());
  EXPECT_FALSE(gauge->IsGaugeActive());
  EXPECT_EQ(IconSprite(), Named("Exclamation"));

  gauge->defaultIcon.clear();
  worker.SetGaugeActive(true, -1);
  EXPECT_FALSE(gauge->gaugeObject->ActiveSelf()) << "no default icon: nothing changes";
  worker.SetGaugeActive(true, 0);
  EXPECT_EQ(IconSprite(), Named("Banana"));

  // The fill follows the timer whether shown or not.
  worker.SetGaugeActive(false, 0);
  worker.SumEventTimer(0.25f);
  EXPECT_FLOAT_EQ(gauge->gaugeImage->FillAmount(), 0.25f);
}

TEST_F(WorkerScene, AGaugeDestroyedBeforeItsWorkerIsLeftAlone) {
  TestWorker& worker = MakeWorker();
  gauge->GetNode().Destroy();
  // The step lets the destruction take effect. After it both the timer's subscription and the
  // direct call must notice that the gauge is gone, while the timer itself goes on storing values.
  world.Step(kFrame);
  worker.SetEventTimer(0.6f);
  worker.SetGaugeActive(true, 0);
  EXPECT_FLOAT_EQ(worker.EventTimer(), 0.6f);
}

// ---- station games ------------------------------------------------------------------------------

TEST_F(WorkerScene, GameEndWithoutAStationOnlyReturnsToMoveAndRaisesOnGameEnd) {
  TestWorker& worker = MakeWorker();
  std::vector<std::string> log;
  worker.OnGameStart += [&] { log.push_back("start"); };
  worker.OnGameEnd += [&] { log.push_back("end"); };
  // Move has to be registered for the change at the end of the game to enter it. The handlers are
  // given in the order enter, stay, exit.
  worker.AddEvent(Worker::Mode::Move, [&] { log.push_back("enterMove"); }, {}, {});
  worker.AddEvent(Worker::Mode::PlayRegister, {}, {}, {});
  worker.ChangeMode(Worker::Mode::PlayRegister);

  worker.GameStart();
  EXPECT_FALSE(worker.myBox->GetNode().ActiveSelf()) << "the carried box is hidden during a game";
  EXPECT_EQ(worker.CurrentMode(), Worker::Mode::PlayRegister) << "GameStart leaves the mode to the station";

  worker.GameEnd();
  EXPECT_TRUE(worker.myBox->GetNode().ActiveSelf());
  // The order matters to listeners: OnGameEnd is raised while the worker is still in its game
  // mode, and Move is entered afterwards.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "enterMove"}));
  EXPECT_EQ(worker.CurrentMode(), Worker::Mode::Move);
  EXPECT_EQ(worker.CurrentGame(), nullptr);
}

#if !CS_HAVE_PLAYER_STAND
TEST_F(WorkerScene, GameEndReleasesTheWorkerFromItsStationWhichStaysCurrent) {
  TestWorker& worker = MakeWorker();
  worker.AddEvent(Worker::Mode::Move, {}, {}, {});
  auto& stand = world.CreateNode("Register").AddComponent<PlayerStand>();
  worker.SetCurrentGame(&stand);
  EXPECT_EQ(worker.CurrentGame(), &stand);

  worker.GameEnd();
  EXPECT_EQ(stand.released, (std::vector<Worker*>{&worker}));
  EXPECT_EQ(worker.CurrentGame(), &stand) << "not cleared";
  // As the station stays current, every further GameEnd reports to it again; the worker does not
  // filter out repeats.
  worker.GameEnd();
  EXPECT_EQ(stand.released.size(), 2u);

  // A station that is gone is forgotten, not called.
  stand.GetNode().Destroy();
  world.Step(kFrame);
  EXPECT_EQ(worker.CurrentGame(), nullptr);
  worker.GameEnd();
  EXPECT_EQ(worker.CurrentMode(), Worker::Mode::Move);

  auto& next = world.CreateNode("Unpacking").AddComponent<PlayerStand>();
  worker.SetCurrentGame(&next);
  // Setting null lets go of a living station, so the GameEnd that follows has nobody to call.
  worker.SetCurrentGame(nullptr);
  worker.GameEnd();
  EXPECT_TRUE(next.released.empty());
}
#endif

// ---- what staff fetch -------------------------------------------------------------------------------

TEST_F(WorkerScene, FindMaxNeedItemIDAnswersTheKindOfTheEmptiestShelfInStockOrMinusOne) {
  TestWorker& worker = MakeWorker();
  auto piece = [&](int kind) {
    auto& item = world.CreateNode("Piece").AddComponent<Item>();
    item.myID = kind;
    return &item;
  };
  std::vector<ItemShelves*> shelves;
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    Node& root = world.NewNode("Shelf" + std::to_string(kind));
    auto& shelf = root.AddComponent<ItemShelves>();
    shelf.myID = kind;
    shelf.maxItemCount.SetValue(10);
    shelf.itemPoints.push_back(&world.NewNode("Point", &root));
    world.Spawn(root);
    shelves.push_back(&shelf);
  }
  // Shelf 0 stays at 0 of 10 while shelves 1 and 2 both hold 4, which sets up the tie.
  for (int i = 0; i < 4; ++i) {
    shelves[1]->StackItem(piece(1), nullptr);
    shelves[2]->StackItem(piece(2), nullptr);
  }
  // Kind 2 is listed first on purpose: the answer 1 in the tie below then has to come from the
  // order of the shelves, not of the goods.
  const std::vector<Item*> backYard{piece(2), piece(1)};
  EXPECT_EQ(worker.FindMaxNeedItemID(backYard), -1) << "no shelves manager yet";

  auto& manager = world.CreateNode("Shelves").AddComponent<ShelvesManager>();
  manager.shelves = shelves;
  manager.Init();
  worker.SetManagers(nullptr, nullptr, &manager, nullptr, nullptr);
  // Shelf 0 is emptiest but no kind-0 goods wait; 1 and 2 tie and 1 comes first.
  EXPECT_EQ(worker.FindMaxNeedItemID(backYard), 1);
  // Shelf 1 now holds 5 against 4 on shelf 2, so the tie is broken and kind 2 is needed most.
  shelves[1]->StackItem(piece(1), nullptr);
  EXPECT_EQ(worker.FindMaxNeedItemID(backYard), 2);
  EXPECT_EQ(worker.FindMaxNeedItemID({}), -1) << "an empty back yard";
}

TEST_F(WorkerScene, ModeValuesAreTheStateIdsAndReachTheMachine) {
  // Modes are cast to and from the state machine's integer ids, so these numbers are part of the
  // contract; renumbering the enum would break code that works with the raw ids.
  EXPECT_EQ(static_cast<int>(Worker::Mode::Move), 3);
  EXPECT_EQ(static_cast<int>(Worker::Mode::PlayUnpacking), 100);
  EXPECT_EQ(static_cast<int>(Worker::Mode::PlayRegister), 101);
  EXPECT_EQ(static_cast<int>(Worker::Type::Player), 2);
  TestWorker& worker = MakeWorker();
  int stays = 0;
  worker.AddEvent(Worker::Mode::Unpacking, {}, [&] { ++stays; }, {});
  worker.ChangeMode(Worker::Mode::Unpacking);
  world.StepFrames(3);
  // One stay call per frame, starting with the first frame after the change, so entering the mode
  // costs no frame.
  EXPECT_EQ(stays, 3);
  EXPECT_EQ(worker.stateMachine->currentID(), 4);
}

}  // namespace
}  // namespace cs
