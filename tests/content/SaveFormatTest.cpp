// The saved keys of the shop's level values, in their order: this table is the save format.
// Moving, renaming or removing an entry of content/LevelValues.cpp changes the key every
// player's progress is read from, so it must fail here; a new value is appended to both the list
// and this table (and to docs/save-format.md).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/LevelValues.h"
#include "platform/scene/World.h"
#include "progression/LevelValue.h"
#include "progression/ProgressionTestSupport.h"

namespace cs {
namespace {

// Pins the save format from two sides against one hand-written table of entries, keys and
// defaults. The first test compares the table with the definitions, position by position. The
// second fills a store under the table's literal keys, builds and spawns the level values, and
// checks that each picks up its own number and that the store holds no key outside the table. Both
// rely on a row's position being equal to its entry's enum value.
struct SavedKey {
  LevelValues::Entry entry;
  const char* key;
  int defaultValue;
};

// Each key ends in its row's position, as ShelfBActive in row 17 ends in _id17, so an entry
// inserted in the middle would put the later rows out of step. Keys are spelled out because they
// can't be derived from the entry's name alone: MoneyPool1Value is saved as
// MoneyPool1_UnPushGA_Value_id33.
constexpr SavedKey kSaveFormat[] = {
    {LevelValues::CurrentLevel, "CurrentLevel_id0", 0},   {LevelValues::CurrentMoney, "CurrentMoney_ExWait_10_id1", 0},
    {LevelValues::TutorialFlag, "TutorialFlag_id2", 0},   {LevelValues::CustomerPriceRate, "CustomerPriceRate_id3", 0},
    {LevelValues::TruckLevel, "TruckLevel_id4", 0},       {LevelValues::BoxStockCount, "BoxStockCount_id5", 0},
    {LevelValues::CustomerCount, "CustomerCount_id6", 0},
    {LevelValues::BackWorker1Work, "BackWorker1Work_id7", -1},
    {LevelValues::BackWorker1Speed, "BackWorker1Speed_id8", 0},
    {LevelValues::BackWorker2Work, "BackWorker2Work_id9", -1},
    {LevelValues::BackWorker2Speed, "BackWorker2Speed_id10", 0},
    {LevelValues::BackWorker3Work, "BackWorker3Work_id11", -1},
    {LevelValues::BackWorker3Speed, "BackWorker3Speed_id12", 0},
    {LevelValues::FrontWorker1Work, "FrontWorker1Work_id13", -1},
    {LevelValues::FrontWorker1Speed, "FrontWorker1Speed_id14", 0},
    {LevelValues::FrontWorker2Work, "FrontWorker2Work_id15", -1},
    {LevelValues::FrontWorker2Speed, "FrontWorker2Speed_id16", 0},
    {LevelValues::ShelfBActive, "ShelfBActive_id17", 0},
    {LevelValues::ShelfBPrice, "ShelfBPrice_ExWait_10_id18", 400},
    {LevelValues::ShelfCActive, "ShelfCActive_id19", 0},
    {LevelValues::ShelfCPrice, "ShelfCPrice_ExWait_10_id20", 1200},
    {LevelValues::Register2Active, "Register2Active_id21", 0},
    {LevelValues::Register2Price, "Register2Price_ExWait_10_id22", 800},
    {LevelValues::Register3Active, "Register3Active_id23", 0},
    {LevelValues::Register3Price, "Register3Price_ExWait_10_id24", 2500},
    {LevelValues::ShelfA2Active, "ShelfA2Active_id25", 0},
    {LevelValues::ShelfA2Price, "ShelfA2Price_ExWait_10_id26", 600},
    {LevelValues::PlantsActive, "PlantsActive_id27", 0},
    {LevelValues::PlantsPrice, "PlantsPrice_ExWait_10_id28", 300},
    {LevelValues::ShopExtensionActive, "ShopExtensionActive_id29", 0},
    {LevelValues::ShopExtensionPrice, "ShopExtensionPrice_ExWait_10_id30", 1500},
    {LevelValues::PlantsShoppers, "PlantsShoppers_id31", -1},
    {LevelValues::ShopExtensionShoppers, "ShopExtensionShoppers_id32", -1},
    {LevelValues::MoneyPool1Value, "MoneyPool1_UnPushGA_Value_id33", 0},
    {LevelValues::MoneyPool1Count, "MoneyPool1_UnPushGA_Count_id34", 0},
    {LevelValues::MoneyPool2Value, "MoneyPool2_UnPushGA_Value_id35", 0},
    {LevelValues::MoneyPool2Count, "MoneyPool2_UnPushGA_Count_id36", 0},
    {LevelValues::MoneyPool3Value, "MoneyPool3_UnPushGA_Value_id37", 0},
    {LevelValues::MoneyPool3Count, "MoneyPool3_UnPushGA_Count_id38", 0},
};

using SaveFormatTest = test::ProgressionTest;

TEST_F(SaveFormatTest, EveryEntryKeepsItsKeyAndDefaultInItsPlace) {
  // Has to stop the test on a mismatch, because the loop indexes the definitions by the table's
  // positions and would read past the end of a shorter list.
  ASSERT_EQ(LevelValues::Definitions().size(), std::size(kSaveFormat)) << "append new values to this table too";
  for (std::size_t position = 0; position < std::size(kSaveFormat); ++position) {
    const SavedKey& saved = kSaveFormat[position];
    SCOPED_TRACE(saved.key);
    EXPECT_EQ(static_cast<std::size_t>(saved.entry), position);
    EXPECT_EQ(LevelValues::Key(saved.entry), saved.key);
    EXPECT_EQ(LevelValues::Definitions()[position].defaultValue, saved.defaultValue);
  }
}

TEST_F(SaveFormatTest, TheBuiltValuesReadAndWriteExactlyTheseKeys) {
  // A returning player's store: each entry finds its own number under its key (distinct numbers,
  // within the tuning table's range for the upgrade levels, which are clamped into it).
  constexpr int kSaved[] = {100, 101, 102, 7, 2, 5, 11, 3, 4, 0, 1, -1, 2, 5, 6, 7, 8,
                            1, 390, 0, 1100, 1, 0, 0, 2400, 1, 0, 1, 0, 0, 1500, 0, -1,
                            250, 9, 12, 3, 13, 14};
  // The array takes its size from its numbers, so a row added to the table without a saved number
  // here fails to compile.
  static_assert(std::size(kSaved) == std::size(kSaveFormat));
  for (std::size_t position = 0; position < std::size(kSaveFormat); ++position) {
    // The store is filled before the values are built and spawned, so they have saved numbers to
    // find. Using the literal keys instead of LevelValues::Key keeps a changed key from matching
    // itself.
    store->SetInt(kSaveFormat[position].key, kSaved[position]);
  }
  World world;
  Node& root = world.NewNode("Shop");
  const LevelValues values = LevelValues::Build(world, root);
  world.Spawn(root);

  // Keys are collected after the build and the spawn, so a key that either step adds to the store
  // shows up in the comparison at the end.
  std::vector<std::string> keys;
  for (const auto& [key, value] : store->Values()) keys.push_back(key);
  std::vector<std::string> expected;
  for (const SavedKey& saved : kSaveFormat) {
    SCOPED_TRACE(saved.key);
    expected.emplace_back(saved.key);
    const LevelValue* value = values.Get(saved.entry);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->SampleName(), saved.key);
    // Indexed by the enum value, while the store was filled by position; the two agree as long as
    // the first test holds. ShelfBPrice, entry 18, must read 390 and not its default of 400, which
    // shows that the number came from the store.
    EXPECT_EQ(value->Value(), kSaved[saved.entry]);
  }
  // The collected keys are left in the order the store yields them, so the comparison needs the
  // store to iterate in ascending key order. That is text order, not position:
  // BackWorker1Speed_id8 comes before BackWorker1Work_id7.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected) << "no other key is written";
}

}  // namespace
}  // namespace cs
