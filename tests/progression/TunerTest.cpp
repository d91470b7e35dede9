/*
 * Checks two components that turn level values into game numbers: one sets the capacity of boxes
 * from a stock level, the other raises the customer level as watched levels grow. The tests wire a
 * component to level values and spawn the tree, which binds the values first and then applies the
 * current levels. From there the components follow SetValue until they are destroyed. The fixture
 * installs a default LevelDesigner table before any scene is built.
 */
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "goods/ItemBox.h"
#include "goods/BoxCapacityManager.h"
#include "progression/CustomerLevelTuner.h"
#include "progression/LevelDesigner.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/SceneDataError.h"

namespace cs {
namespace {

class TunerTest : public test::ProgressionTest {
 protected:
  void SetUp() override {
    // The base set-up resets the process context, so the table has to be installed after it.
    ProgressionTest::SetUp();
    LevelDesigner::SetInstance(std::make_shared<LevelDesigner>());
  }
};

TEST_F(TunerTest, BoxCapacityFollowsTheStockLevel) {
  std::vector<int> seen;
  World world;
  ItemBox& first = world.CreateNode("First").AddComponent<ItemBox>();
  ItemBox& second = world.CreateNode("Second").AddComponent<ItemBox>();
  first.maxItemCount.SetValue(1);
  second.maxItemCount.SetValue(99);
  // SubscribeChanges skips the current value, so the 1 set above does not appear in `seen`. The
  // vector is declared before the world and so outlives the boxes that hold the callback.
  first.maxItemCount.SubscribeChanges([&seen](const int& v) { seen.push_back(v); });

  test::LevelScene scene(world);
  LevelValue& stock = scene.Add("Stock", 0);
  auto& manager = scene.NewChild("Boxes").AddComponent<BoxCapacityManager>();
  manager.boxCapacity = &stock;
  manager.boxes = {&first, &second};
  scene.Spawn();
  // Capacity is 6 plus 2 for each level: level 0 gives 6 whatever the boxes held before, and level
  // 3 gives 12.
  EXPECT_EQ(first.maxItemCount.Value(), 6);
  EXPECT_EQ(second.maxItemCount.Value(), 6);

  stock.SetValue(3);
  EXPECT_EQ(first.maxItemCount.Value(), 12);
  EXPECT_EQ(second.maxItemCount.Value(), 12);
  EXPECT_EQ(seen, (std::vector<int>{6, 12}));

  manager.GetNode().Destroy();
  world.Step(0.01f);
  stock.SetValue(5);
  // Level 5 would give 16; the 12 shows that the destroyed manager no longer listens.
  EXPECT_EQ(first.maxItemCount.Value(), 12);
}

TEST_F(TunerTest, BoxCapacityOfADamagedLevelIsNeverNegative) {
  World world;
  ItemBox& box = world.CreateNode("Box").AddComponent<ItemBox>();
  test::LevelScene scene(world);
  // No level type is set here, so the load leaves -10 as it is and the manager has to cope: 6 - 20
  // would be -14, and 0 is expected.
  LevelValue& stock = scene.Add("Stock", -10);
  auto& manager = scene.NewChild("Boxes").AddComponent<BoxCapacityManager>();
  manager.boxCapacity = &stock;
  manager.boxes = {&box};
  scene.Spawn();
  EXPECT_EQ(box.maxItemCount.Value(), 0);
  stock.SetValue(INT_MAX);
  EXPECT_EQ(box.maxItemCount.Value(), INT_MAX);
}

TEST_F(TunerTest, BoxCapacityStartsFromTheSavedLevel) {
  store->SetInt("Stock_id0", 4);
  World world;
  ItemBox& box = world.CreateNode("Box").AddComponent<ItemBox>();
  test::LevelScene scene(world);
  LevelValue& stock = scene.Add("Stock", 0);
  auto& manager = scene.NewChild("Boxes").AddComponent<BoxCapacityManager>();
  manager.boxCapacity = &stock;
  manager.boxes = {&box};
  scene.Spawn();
  EXPECT_EQ(box.maxItemCount.Value(), 14);
}

struct TuneCase {
  const char* name;
  std::vector<int> watched;
  std::vector<int> flags;
  int customerLevel;
  int expected;
};

class CustomerLevelTunerTest : public TunerTest {
 protected:
  struct Scene {
    LevelValue* customers = nullptr;
    std::vector<LevelValue*> watched;
    std::vector<LevelValue*> flags;
    CustomerLevelTuner* tuner = nullptr;
  };

  Scene Build(World& world, const std::vector<int>& watched, const std::vector<int>& flags, int customerLevel) {
    Scene s;
    test::LevelScene scene(world);
    s.customers = &scene.Add("Customers", customerLevel);
    for (std::size_t i = 0; i < watched.size(); ++i)
      s.watched.push_back(&scene.Add("Level" + std::to_string(i), watched[i]));
    for (std::size_t i = 0; i < flags.size(); ++i) s.flags.push_back(&scene.Add("Flag" + std::to_string(i), flags[i]));
    s.tuner = &scene.NewChild("Tuner").AddComponent<CustomerLevelTuner>();
    s.tuner->customerCapacityValue = s.customers;
    s.tuner->targetValues = s.watched;
    s.tuner->targetValuesFlag = s.flags;
    scene.Spawn();
    return s;
  }
};

TEST_F(CustomerLevelTunerTest, RaisesTheCustomerLevelToTheTargetAtCreation) {
  // The target is the watched sum divided by 10 without remainder, plus 3, plus one for each flag
  // that is 0 or more: 27 gives 2 + 3 + 2 = 7. With a sum of 200 and three flags it would be 26,
  // which is cut to the maximum of 14.
  const TuneCase cases[] = {
      {"sum 27, two flags", {10, 9, 8}, {1, 1}, 0, 2 + 3 + 2},
      {"a flag at 0 counts", {10, 9, 8}, {0, 0}, 0, 7},
      {"a negative flag does not", {10, 9, 8}, {-1, 1}, 0, 6},
      {"nothing watched never tunes", {}, {1}, 0, 0},
      {"negative sum counts as 0", {-50}, {}, 0, 3},
      {"a lower target leaves it", {10, 9, 8}, {1, 1}, 9, 9},
      {"an equal target leaves it", {10, 9, 8}, {1, 1}, 7, 7},
      {"at the maximum nothing happens", {100, 100}, {1, 1, 1}, 14, 14},
      {"a target past the maximum stops at it", {100, 100}, {1, 1, 1}, 0, 14},
  };
  for (const TuneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The customer level raised by one case is saved and would override the next case's default,
    // so each case gets an empty store. That restarts the process, hence the new table.
    NewDevice();
    LevelDesigner::SetInstance(std::make_shared<LevelDesigner>());
    World world;
    const Scene s = Build(world, c.watched, c.flags, c.customerLevel);
    EXPECT_EQ(s.customers->Value(), c.expected);
  }
}

TEST_F(CustomerLevelTunerTest, WatchedChangesRetuneAndFlagChangesAloneDoNot) {
  World world;
  const Scene s = Build(world, {5, 5}, {-1}, 0);
  EXPECT_EQ(s.customers->Value(), 4);  // 10 / 10 + 3

  s.flags[0]->SetValue(0);  // hired: counts from the next tuning on
  EXPECT_EQ(s.customers->Value(), 4);
  s.watched[0]->SetValue(6);
  EXPECT_EQ(s.customers->Value(), 5);
  s.watched[1]->SetValue(24);
  EXPECT_EQ(s.customers->Value(), 7);  // 30 / 10 + 3 + 1

  s.watched[1]->SetValue(0);  // never lowered
  EXPECT_EQ(s.customers->Value(), 7);
}

TEST_F(CustomerLevelTunerTest, TuningEndsWithTheTunerOrTheWatchedValue) {
  World world;
  const Scene s = Build(world, {0, 0}, {}, 0);
  s.watched[0]->GetNode().Destroy();
  world.Step(0.01f);
  s.watched[1]->SetValue(20);
  EXPECT_EQ(s.customers->Value(), 5);

  s.tuner->GetNode().Destroy();
  world.Step(0.01f);
  s.watched[1]->SetValue(40);
  EXPECT_EQ(s.customers->Value(), 5);
}

TEST_F(CustomerLevelTunerTest, EmptyReferencesStopTheSetUp) {
  World world;
  test::LevelScene scene(world);
  LevelValue& customers = scene.Add("Customers");
  auto& tuner = scene.NewChild("Tuner").AddComponent<CustomerLevelTuner>();
  tuner.customerCapacityValue = &customers;
  // An empty `targetValues` alone is accepted, as a case above shows, so the null flag entry is
  // what stops the set-up.
  tuner.targetValuesFlag = {nullptr};
  EXPECT_THROW(scene.Spawn(), SceneDataError);
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

TEST_F(TunerTest, LevelValuesAreBoundBeforeComponentsEarlierInTheTree) {
  World world;
  Node& root = world.NewNode("Scene");
  // The box manager precedes the value manager in the tree. Set up in plain tree order it would
  // read a value that is not bound yet, which throws; the expected 10 is 6 + 2 * 2.
  auto& boxes = root.AddComponent<BoxCapacityManager>();  // first in tree order
  Node& values = world.NewNode("Values", &root);
  auto& manager = values.AddComponent<LevelValueManager>();
  auto& stock = world.NewNode("Stock", &values).AddComponent<LevelValue>();
  stock.sampleName = "Stock";
  stock.defaultValue = 2;
  manager.levelValues = {&stock};
  ItemBox& box = world.CreateNode("Box").AddComponent<ItemBox>();
  box.maxItemCount.SetValue(0);
  boxes.boxCapacity = &stock;
  boxes.boxes = {&box};
  world.Spawn(root);
  EXPECT_EQ(box.maxItemCount.Value(), 10);
}

}  // namespace
}  // namespace cs
