#include <string>

#include <gtest/gtest.h>

#include "platform/random/GlobalRandom.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/SaveManagerAny.h"

namespace cs {
namespace {

using SaveManagerTest = test::ProgressionTest;

TEST_F(SaveManagerTest, FirstRequestTakesTheDefaultAndWritesItAtOnceWithoutFlushing) {
  const auto holder = SaveManager::GetIntProperty("Coins", 3);
  EXPECT_EQ(holder->Value(), 3);
  ASSERT_TRUE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins", -1), 3);
  EXPECT_EQ(store->FlushCount(), 0u);
}

TEST_F(SaveManagerTest, StoredValueWinsOverTheDefault) {
  store->SetInt("Coins", 8);
  EXPECT_EQ(SaveManager::GetIntProperty("Coins", 3)->Value(), 8);
  store->SetFloat("Speed", 2.5f);
  EXPECT_EQ(SaveManager::GetFloatProperty("Speed", 1.0f)->Value(), 2.5f);
  store->SetString("Name", "shop");
  EXPECT_EQ(SaveManager::GetStringProperty("Name", "none")->Value(), "shop");
}

TEST_F(SaveManagerTest, OnlyRealChangesWriteTheStore) {
  const auto ints = SaveManager::GetIntProperty("Coins", 3);
  const auto floats = SaveManager::GetFloatProperty("Speed", 1.5f);
  const auto strings = SaveManager::GetStringProperty("Name", "a");
  store->ResetCounts();

  ints->SetValue(3);
  floats->SetValue(1.5f);
  strings->SetValue("a");
  EXPECT_EQ(store->WriteCount(), 0u);

  ints->SetValue(4);
  floats->SetValue(2.0f);
  strings->SetValue("b");
  EXPECT_EQ(store->WriteCount(), 3u);
  EXPECT_EQ(store->GetInt("Coins"), 4);
  EXPECT_EQ(store->GetFloat("Speed"), 2.0f);
  EXPECT_EQ(store->GetString("Name"), "b");
  EXPECT_EQ(store->FlushCount(), 0u);
}

TEST_F(SaveManagerTest, OneHolderPerKeyAndTheSecondDefaultIsIgnored) {
  const auto first = SaveManager::GetIntProperty("Coins", 3);
  const auto second = SaveManager::GetIntProperty("Coins", 9);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->Value(), 3);
  // Each type has its own registry: the same key as a float is another holder.
  EXPECT_EQ(SaveManager::GetFloatProperty("Coins", 1.0f)->Value(), 1.0f);
}

TEST_F(SaveManagerTest, JsonValueIsStoredCompactAndFlushedOnEveryChange) {
  PropertyList<RandomState> list;
  const auto holder = SaveManager::GetAnyProperty(list, "Stream", RandomState{1, -2, 3, 4});
  EXPECT_EQ(store->GetString("Stream"), R"({"s0":1,"s1":-2,"s2":3,"s3":4})");
  EXPECT_EQ(store->FlushCount(), 1u);

  holder->SetValue(RandomState{5, 6, 7, -2147483647 - 1});
  EXPECT_EQ(store->GetString("Stream"), R"({"s0":5,"s1":6,"s2":7,"s3":-2147483648})");
  EXPECT_EQ(store->FlushCount(), 2u);
  EXPECT_FALSE(store->HasUnflushedChanges());

  holder->SetValue(RandomState{5, 6, 7, -2147483647 - 1});
  EXPECT_EQ(store->FlushCount(), 2u);
  EXPECT_EQ(SaveManager::GetAnyProperty(list, "Stream", RandomState{}), holder);
}

TEST_F(SaveManagerTest, ReadableJsonIsLoaded) {
  store->SetString("Stream", R"({ "s3": 4, "s2": 3, "s1": 2, "s0": 1 })");
  PropertyList<RandomState> list;
  EXPECT_EQ(SaveManager::GetAnyProperty(list, "Stream", RandomState{9, 9, 9, 9})->Value(), (RandomState{1, 2, 3, 4}));
  // Written back in the compact form.
  EXPECT_EQ(store->GetString("Stream"), R"({"s0":1,"s1":2,"s2":3,"s3":4})");
}

TEST_F(SaveManagerTest, UnreadableJsonYieldsTheDefaultWhichReplacesItAndIsFlushed) {
  const char* const cases[] = {
      "",                                           // empty text
      "{broken",                                    // malformed
      "[1,2,3,4]",                                  // not an object
      R"({"s0":1,"s1":2,"s2":3})",                  // a member missing
      R"({"s0":1,"s1":2,"s2":3,"s3":1.5})",         // not an integer
      R"({"s0":1,"s1":2,"s2":3,"s3":4294967296})",  // outside 32 bits
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    NewDevice();
    store->SetString("Stream", text);
    store->ResetCounts();
    PropertyList<RandomState> list;
    EXPECT_EQ(SaveManager::GetAnyProperty(list, "Stream", RandomState{7, 8, 9, 10})->Value(),
              (RandomState{7, 8, 9, 10}));
    EXPECT_EQ(store->GetString("Stream"), R"({"s0":7,"s1":8,"s2":9,"s3":10})");
    EXPECT_EQ(store->FlushCount(), 1u);
  }
}

TEST_F(SaveManagerTest, AbsentJsonKeyYieldsTheDefaultAndStoresIt) {
  PropertyList<RandomState> list;
  EXPECT_EQ(SaveManager::GetAnyProperty(list, "Stream", RandomState{7, 8, 9, 10})->Value(), (RandomState{7, 8, 9, 10}));
  EXPECT_EQ(store->GetString("Stream"), R"({"s0":7,"s1":8,"s2":9,"s3":10})");
}

TEST_F(SaveManagerTest, LogStringListsFloatsThenIntsThenStringsInCreationOrder) {
  EXPECT_EQ(SaveManager::GetLogString(), "");
  SaveManager::GetIntProperty("B", 2);
  SaveManager::GetStringProperty("S", "hello");
  SaveManager::GetFloatProperty("F", 0.1f);
  SaveManager::GetIntProperty("A", -1);
  EXPECT_EQ(SaveManager::GetLogString(), "F:\t0.1\nB:\t2\nA:\t-1\nS:\thello\n");
}

TEST_F(SaveManagerTest, LogStringFloatsReadBackExactly) {
  SaveManager::GetFloatProperty("Third", 1.0f / 3.0f);
  SaveManager::GetFloatProperty("Whole", 2.0f);
  EXPECT_EQ(SaveManager::GetLogString(), "Third:\t0.33333334\nWhole:\t2\n");
}

TEST_F(SaveManagerTest, ANewProcessStartsWithNoHoldersButTheStoredValues) {
  SaveManager::GetIntProperty("Coins", 3)->SetValue(12);
  StartProcess();
  EXPECT_EQ(SaveManager::GetLogString(), "");
  EXPECT_EQ(SaveManager::GetIntProperty("Coins", 3)->Value(), 12);
}

}  // namespace
}  // namespace cs
