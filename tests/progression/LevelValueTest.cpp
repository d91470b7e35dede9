/*
 * Exercises level values from set-up through storage to analytics. A LevelScene collects values
 * under one manager; spawning it gives each value a key, loads the saved number or stores the
 * default, and starts the reporting. Later changes go to the store and, depending on tags in the
 * name, to the recording analytics at once, after a quiet period, or not at all. Values must be
 * added before Spawn, because a key depends on the list position. The DataStore tests read numbers
 * derived from such a scene.
 */
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/LogCapture.h"
#include "progression/DataStore.h"
#include "progression/LevelDesigner.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/SaveManager.h"
#include "progression/SceneDataError.h"

namespace cs {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The microsecond of slack in RunUntil keeps accumulated rounding from costing an extra frame when
// the sum of steps ends just below the target. A target that is no multiple of the step is passed
// by less than one frame.
class LevelValueTest : public test::ProgressionTest {
 protected:
  // Steps the world in 0.1 s frames until `until` seconds of game time.
  void RunUntil(World& world, double until) {
    while (world.Time() < until - 1e-6) world.Step(0.1f);
  }
};

TEST_F(LevelValueTest, KeysAreNamePlusPositionAndOnlyUntaggedValuesAreReportedAtSetUp) {
  World world;
  test::LevelScene scene(world);
  LevelValue& a = scene.Add("A", 4);
  LevelValue& b = scene.Add("B_UnPushGA_", 5);
  LevelValue& c = scene.Add("C", 6);
  scene.Spawn();

  EXPECT_EQ(a.SampleName(), "A_id0");
  // The name's trailing underscore is kept, so it meets the one that starts the suffix and the key
  // has two in a row.
  EXPECT_EQ(b.SampleName(), "B_UnPushGA__id1");
  EXPECT_EQ(c.SampleName(), "C_id2");
  EXPECT_THAT(analytics->Ids(), ElementsAre("A_id0", "C_id2"));
  EXPECT_EQ(analytics->events[0].value, 4.0f);
  EXPECT_EQ(analytics->events[1].value, 6.0f);

  world.StepFrames(10);
  EXPECT_EQ(analytics->events.size(), 2u);
}

TEST_F(LevelValueTest, FirstStartWritesDefaultsAndLaterStartsReadWhatTheLastRunLeft) {
  {
    World world;
    test::LevelScene scene(world);
    scene.Add("Money", 50);
    scene.Add("Level", 0);
    scene.Add("Tutorial_UnPushGA_", -1);
    scene.Spawn();
    // Before the first frame, every default is in the store under its key.
    EXPECT_EQ(store->Values().size(), 3u);
    EXPECT_EQ(store->GetInt("Money_id0", 999), 50);
    EXPECT_EQ(store->GetInt("Level_id1", 999), 0);
    EXPECT_EQ(store->GetInt("Tutorial_UnPushGA__id2", 999), -1);
  }

  StartProcess();
  {
    World world;
    test::LevelScene scene(world);
    LevelValue& money = scene.Add("Money", 50);
    scene.Add("Level", 0);
    LevelValue& tutorial = scene.Add("Tutorial_UnPushGA_", -1);
    scene.Spawn();
    // Saved number and default are both 50 at this point; the third run, where 175 meets the
    // default 50, is the one that tells them apart.
    EXPECT_EQ(money.Value(), 50);
    money.SetValue(175);
    tutorial.SetValue(2);
    world.StepFrames(3);
  }

  StartProcess();
  {
    World world;
    test::LevelScene scene(world);
    LevelValue& money = scene.Add("Money", 50);
    LevelValue& level = scene.Add("Level", 0);
    LevelValue& tutorial = scene.Add("Tutorial_UnPushGA_", -1);
    scene.Spawn();
    EXPECT_EQ(money.Value(), 175);
    EXPECT_EQ(level.Value(), 0);
    EXPECT_EQ(tutorial.Value(), 2);
    // Reported at creation with the loaded value.
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events[0].id, "Money_id0");
    EXPECT_EQ(analytics->events[0].value, 175.0f);
  }
}

TEST_F(LevelValueTest, UntaggedValueIsReportedOnEveryChangeButNotForTheSameValue) {
  World world;
  test::LevelScene scene(world);
  LevelValue& money = scene.Add("Money", 10);
  scene.Spawn();
  // Storing the default at creation counted as a write, so the counter is cleared to see only what
  // SetValue causes.
  store->ResetCounts();

  money.SetValue(10);
  EXPECT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(store->WriteCount(), 0u);

  money.SetValue(11);
  money.SetValue(12);
  ASSERT_EQ(analytics->events.size(), 3u);
  EXPECT_EQ(analytics->events[1].value, 11.0f);
  EXPECT_EQ(analytics->events[2].value, 12.0f);
  EXPECT_EQ(store->WriteCount(), 2u);
}

TEST_F(LevelValueTest, WaitTaggedValueIsReportedOnceAfterTheLastChangeWithThatMomentsValue) {
  World world;
  // The recorder belongs to the fixture and outlives this world, so the clock, which holds a
  // reference to the world, may be called only while the test body runs.
  analytics->clock = [&world] { return world.Time(); };
  test::LevelScene scene(world);
  LevelValue& coins = scene.Add("Coins_ExWait_5", 0);
  scene.Spawn();
  EXPECT_EQ(coins.SampleName(), "Coins_ExWait_5_id0");
  EXPECT_TRUE(analytics->events.empty());

  RunUntil(world, 1.0);
  coins.SetValue(1);
  RunUntil(world, 2.0);
  coins.SetValue(2);
  RunUntil(world, 3.0);
  coins.SetValue(3);
  coins.SetValue(3);  // the same value does not restart the wait
  // The last real change came at 3.0 and the wait is 5 seconds, so at 7.8 the report is still 0.2
  // seconds away. Had the first or second change been timed on its own, reports would have come at
  // 6.0 and 7.0.
  RunUntil(world, 7.8);
  EXPECT_TRUE(analytics->events.empty());
  RunUntil(world, 20.0);

  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].id, "Coins_ExWait_5_id0");
  EXPECT_EQ(analytics->events[0].value, 3.0f);
  EXPECT_NEAR(analytics->events[0].time, 8.0, 0.15);
}

TEST_F(LevelValueTest, WaitStartsAtCreationAndUsesScaledTime) {
  World world;
  // Game time runs at double speed, so a wait measured in unscaled seconds would end at game time
  // 10 instead of 5. The 14.9 seconds advanced below reach that point, which lets the time check
  // tell the two apart.
  world.SetTimeScale(2.0f);
  analytics->clock = [&world] { return world.Time(); };
  test::LevelScene scene(world);
  scene.Add("Coins_ExWait_5", 7);
  scene.Spawn();

  world.Advance(4.9f, 0.05f);  // scaled seconds
  EXPECT_TRUE(analytics->events.empty());
  world.Advance(10.0f, 0.05f);
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].value, 7.0f);
  EXPECT_NEAR(analytics->events[0].time, 5.0, 0.15);
}

TEST_F(LevelValueTest, UnPushTagWinsOverWaitTag) {
  World world;
  test::LevelScene scene(world);
  // The 1 second wait has time to run out after creation and again after the change, so the
  // silence comes from the other tag and not from a wait still running.
  LevelValue& both = scene.Add("Coins_ExWait_1_UnPushGA_", 0);
  scene.Spawn();
  world.Advance(2.0f);
  both.SetValue(5);
  world.Advance(3.0f);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(LevelValueTest, WaitSecondsAreThePieceAfterTheWaitTag) {
  EXPECT_EQ(LevelValueManager::ParseWaitSeconds("Coins_ExWait_30_id4"), 30);
  EXPECT_EQ(LevelValueManager::ParseWaitSeconds("A_ExWait_7__id0"), 7);
  // Only the tag itself counts, not a name that merely contains its letters.
  EXPECT_EQ(LevelValueManager::ParseWaitSeconds("MyExWaiter_ExWait_5_id0"), 5);
}

TEST_F(LevelValueTest, MalformedWaitTagStopsTheSetUpNamingTheKey) {
  // The key suffix counts too: Coins_ExWait becomes Coins_ExWait_id0, and the piece after the tag
  // is then id0, which is no number. An empty piece, zero, a sign, trailing letters and a number
  // beyond the int range are refused as well.
  const char* const names[] = {"Coins_ExWait",   "Coins_ExWait__x", "Coins_ExWait_x",  "Coins_ExWait_-5",
                               "Coins_ExWait_0", "Coins_ExWait_5s", "Coins_ExWait_+5", "Coins_ExWait_99999999999"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    NewDevice();
    World world;
    test::LevelScene scene(world);
    scene.Add(name);
    try {
      scene.Spawn();
      ADD_FAILURE() << "set-up accepted a malformed wait tag";
    } catch (const SceneDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string(name) + "_id0"));
    }
  }
}

TEST_F(LevelValueTest, EmptyListEntryStopsTheSetUpNamingThePosition) {
  World world;
  test::LevelScene scene(world);
  scene.Add("A");
  scene.manager->levelValues.push_back(nullptr);
  try {
    scene.Spawn();
    ADD_FAILURE() << "set-up accepted an empty entry";
  } catch (const SceneDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("levelValues[1]"));
  }
}

TEST_F(LevelValueTest, UsingAValueBeforeItIsBoundIsAClearError) {
  World world;
  Node& node = world.NewNode("Loose");
  // No manager lists this value and its node is never spawned, so nothing binds it; the message
  // can name it only by sampleName, as it has no key.
  auto& value = node.AddComponent<LevelValue>();
  value.sampleName = "Loose";
  try {
    (void)value.Value();
    ADD_FAILURE() << "an unbound value was read";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"Loose\""));
  }
}

TEST_F(LevelValueTest, LoadedLevelsAreClampedIntoTheTuningTableRangeWithOneWarningEach) {
  auto table = std::make_shared<LevelDesigner>();
  table->levelMaxStock = 9;
  table->levelMaxTruck = 3;
  LevelDesigner::SetInstance(table);
  store->SetInt("Stock_id0", -1000000);  // would give boxes a capacity of -1999994
  store->SetInt("Truck_id1", 57);
  store->SetInt("Price_id2", 4);
  store->SetInt("Money_id3", -5);  // not a level: left as it is

  LogCapture log;
  World world;
  test::LevelScene scene(world);
  LevelValue& stock = scene.Add("Stock");
  stock.levelType = LevelDesigner::ObjectType::BoxStockCount;
  LevelValue& truck = scene.Add("Truck");
  truck.levelType = LevelDesigner::ObjectType::Truck;
  LevelValue& price = scene.Add("Price");
  price.levelType = LevelDesigner::ObjectType::CustomerPriceRate;
  scene.Add("Money");
  scene.Spawn();

  EXPECT_EQ(stock.Value(), 0);
  EXPECT_EQ(truck.Value(), 3);
  EXPECT_EQ(price.Value(), 4);
  // The clamped numbers are written back, not just used in memory; that is why the second start
  // below stays quiet.
  EXPECT_EQ(store->GetInt("Stock_id0"), 0);
  EXPECT_EQ(store->GetInt("Truck_id1"), 3);
  EXPECT_EQ(store->GetInt("Money_id3"), -5);
  EXPECT_EQ(log.Count(spdlog::level::warn), 2u);
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"Stock_id0\" is -1000000"));
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"Truck_id1\" is 57"));

  // A later start finds the clamped values and has nothing to say.
  log.Clear();
  StartProcess();
  // The restart began with a fresh process context, so the table with the maxima 9 and 3 is
  // installed again before the second scene loads.
  LevelDesigner::SetInstance(table);
  World again;
  test::LevelScene next(again);
  next.Add("Stock").levelType = LevelDesigner::ObjectType::BoxStockCount;
  next.Add("Truck").levelType = LevelDesigner::ObjectType::Truck;
  next.Spawn();
  EXPECT_EQ(log.Count(spdlog::level::warn), 0u);
}

TEST_F(LevelValueTest, ValuesWithTheSameKeyShareOneHolder) {
  World world;
  test::LevelScene scene(world);
  LevelValue& money = scene.Add("Money", 5);
  scene.Spawn();
  const auto holder = SaveManager::GetIntProperty("Money_id0");
  holder->SetValue(9);
  EXPECT_EQ(money.Value(), 9);
}

TEST_F(LevelValueTest, ReportingEndsWithTheScene) {
  auto holder = [&] {
    World world;
    test::LevelScene scene(world);
    scene.Add("Money", 5);
    scene.Add("Coins_ExWait_1", 0);
    scene.Spawn();
    return SaveManager::GetIntProperty("Money_id0");
  }();
  analytics->events.clear();
  // The holders outlive the scene; changing them must not reach the destroyed manager.
  holder->SetValue(6);
  SaveManager::GetIntProperty("Coins_ExWait_1_id1")->SetValue(3);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(LevelValueTest, ChangeSubscriptionRunsAtOnceAndAfterEveryChange) {
  World world;
  test::LevelScene scene(world);
  LevelValue& level = scene.Add("Level", 2);
  scene.Spawn();
  std::vector<int> seen;
  Subscription s = level.Subscribe([&seen](int v) { seen.push_back(v); });
  level.SetValue(3);
  level.SetValue(3);
  s.Dispose();
  level.SetValue(4);
  EXPECT_THAT(seen, ElementsAre(2, 3));
}

// ---- DataStore ----------------------------------------------------------------------------

class DataStoreTest : public test::ProgressionTest {
 protected:
  // Only the LevelScene helper ends with this function; the nodes belong to the world, so the
  // returned reference is good while the node lives. The order of the Add calls fixes the ids that
  // the dictionary test expects.
  DataStore& Build(World& world, int priceLevel) {
    test::LevelScene scene(world);
    LevelValue& level = scene.Add("Level");
    LevelValue& money = scene.Add("Money", 100);
    LevelValue& price = scene.Add("Price", priceLevel);
    LevelValue& tutorial = scene.Add("Tutorial");
    auto& data = scene.NewChild("DataStore").AddComponent<DataStore>();
    data.currentLevel = &level;
    data.currentMoney = &money;
    data.customerPriceRate = &price;
    data.tutorialFlag = &tutorial;
    scene.Spawn();
    return data;
  }
};

TEST_F(DataStoreTest, CustomerPriceRateFollowsThePriceLevel) {
  // Past the int range (levels only an edited save holds) the rate saturates; it never pays
  // negative money.
  const std::pair<int, int> cases[] = {{0, 100},           {3, 130}, {10, 200}, {214748354, INT_MAX},
                                       {INT_MAX, INT_MAX}, {-10, 0}, {-11, 0},  {INT_MIN, 0}};
  // In the small cases each level adds 10 to a base of 100: level 3 gives 130, level -10 gives 0,
  // and level -11 would give -10 but is held at 0.
  for (const auto& [level, rate] : cases) {
    SCOPED_TRACE(level);
    // Without a new device the price level saved by the previous case would win over the default
    // that Build passes.
    NewDevice();
    World world;
    EXPECT_EQ(Build(world, level).CustomerPriceRate(), rate);
  }
}

TEST_F(DataStoreTest, InstanceIsTheLiveDataStoreOfTheScene) {
  EXPECT_EQ(DataStore::Instance(), nullptr);
  World world;
  DataStore& data = Build(world, 0);
  EXPECT_EQ(DataStore::Instance(), &data);
  data.GetNode().Destroy();
  world.Step(0.01f);
  EXPECT_EQ(DataStore::Instance(), nullptr);
}

TEST_F(DataStoreTest, DictionaryDataHoldsTheLogStringAndTheStore) {
  World world;
  DataStore& data = Build(world, 0);
  const auto dictionary = data.CreateDictionaryData();
  ASSERT_EQ(dictionary.size(), 1u);
  // The one key is the whole log text: all four holders are ints, so they appear in creation
  // order, which here is list order.
  EXPECT_EQ(dictionary.begin()->first, "Level_id0:\t0\nMoney_id1:\t100\nPrice_id2:\t0\nTutorial_id3:\t0\n");
  EXPECT_EQ(dictionary.begin()->second, &data);
}

}  // namespace
}  // namespace cs
