/*
 * Pins down how saved values are requested, converted and kept. A request by key either returns
 * the holder that already exists or creates one, which reads the store, falls back on the default
 * and writes the result back. Plain ints, floats and strings are written on real changes but not
 * flushed, while JSON values held in a caller's PropertyList are flushed too. The later tests
 * plant a value of a different type under the key: it is converted if nothing is lost, and
 * otherwise reset to the default with a copy of the save and a warning.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/SettingsStoreTestFolder.h"
#include "platform/log/LogCapture.h"
#include "platform/random/GlobalRandom.h"
#include "platform/storage/FileSettingsStore.h"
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
  // Creating the three holders stored their defaults, so the counters are cleared to count only
  // the SetValue calls that follow.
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
  // Each type has its own registry: the same key as a float is another holder (which reads the
  // saved integer as the float it is).
  EXPECT_EQ(SaveManager::GetFloatProperty("Coins", 1.0f)->Value(), 3.0f);
}

TEST_F(SaveManagerTest, JsonValueIsStoredCompactAndFlushedOnEveryChange) {
  PropertyList<RandomState> list;
  const auto holder = SaveManager::GetAnyProperty(list, "Stream", RandomState{1, -2, 3, 4});
  EXPECT_EQ(store->GetString("Stream"), R"({"s0":1,"s1":-2,"s2":3,"s3":4})");
  EXPECT_EQ(store->FlushCount(), 1u);

  // The lowest int is written as a subtraction because 2147483648 itself is too large for an int
  // literal and would take a wider type.
  holder->SetValue(RandomState{5, 6, 7, -2147483647 - 1});
  EXPECT_EQ(store->GetString("Stream"), R"({"s0":5,"s1":6,"s2":7,"s3":-2147483648})");
  EXPECT_EQ(store->FlushCount(), 2u);
  EXPECT_FALSE(store->HasUnflushedChanges());

  holder->SetValue(RandomState{5, 6, 7, -2147483647 - 1});
  EXPECT_EQ(store->FlushCount(), 2u);
  // The holder lives in `list`, so asking again with the same list and key finds it, and the
  // second default is not used.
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
    // A list carried over from the previous case would already have a holder for this key and
    // return it without reading the planted text.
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
  // B comes before A because it was created first; the types are grouped, so the float requested
  // third still opens the text.
  EXPECT_EQ(SaveManager::GetLogString(), "F:\t0.1\nB:\t2\nA:\t-1\nS:\thello\n");
}

TEST_F(SaveManagerTest, LogStringFloatsReadBackExactly) {
  SaveManager::GetFloatProperty("Third", 1.0f / 3.0f);
  SaveManager::GetFloatProperty("Whole", 2.0f);
  // Floats are printed with just as many digits as are needed to read the same float back: eight
  // for a third, and a bare 2 for the whole one.
  EXPECT_EQ(SaveManager::GetLogString(), "Third:\t0.33333334\nWhole:\t2\n");
}

TEST_F(SaveManagerTest, ANewProcessStartsWithNoHoldersButTheStoredValues) {
  SaveManager::GetIntProperty("Coins", 3)->SetValue(12);
  StartProcess();
  EXPECT_EQ(SaveManager::GetLogString(), "");
  EXPECT_EQ(SaveManager::GetIntProperty("Coins", 3)->Value(), 12);
}

// ---- A saved value of another type than its holder's ----------------------------------------

using Saved = std::variant<int, float, std::string>;
using Read = std::variant<int, float, std::string, RandomState>;

// A variant holds exactly one alternative, so one of the three branches runs and the store gets
// the value in that very type.
void Plant(SettingsStore& store, const Saved& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt("Value", *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat("Value", *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString("Value", *s);
}

/// Asks for "Value" with a holder of the type `defaultValue` has; returns what it reads.
Read Request(const Read& defaultValue, PropertyList<RandomState>& states) {
  if (const int* i = std::get_if<int>(&defaultValue)) return SaveManager::GetIntProperty("Value", *i)->Value();
  if (const float* f = std::get_if<float>(&defaultValue)) return SaveManager::GetFloatProperty("Value", *f)->Value();
  if (const std::string* s = std::get_if<std::string>(&defaultValue)) {
    return SaveManager::GetStringProperty("Value", *s)->Value();
  }
  return SaveManager::GetAnyProperty(states, "Value", std::get<RandomState>(defaultValue))->Value();
}

// The literal types matter: a default of 0 asks for an int holder and 0.0f for a float one.
// `expected` must hold the same alternative as the default, since variants with different
// alternatives never compare equal.
struct TypeCase {
  const char* what;
  Saved saved;
  Read defaultValue;
  Read expected;
};

TEST_F(SaveManagerTest, ValueOfAnotherTypeIsConvertedWhenNothingIsLost) {
  // Floats have 24 bits of precision, so 16777216, which is 2 to the 24th, is the limit up to
  // which every positive int has an exact float.
  const TypeCase cases[] = {
      {"whole float as int", 12345.0f, 0, 12345},
      {"negative whole float as int", -7.0f, 0, -7},
      {"integer text as int", std::string("77"), 0, 77},
      {"whole number text as int", std::string("-5.0"), 0, -5},
      {"int as float", 3, 0.0f, 3.0f},
      {"largest exact int as float", 16777216, 0.0f, 16777216.0f},
      {"number text as float", std::string("2.5"), 0.0f, 2.5f},
      {"int as string", 7, std::string(), std::string("7")},
      {"float as string", 0.1f, std::string(), std::string("0.1")},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    NewDevice();
    Plant(*store, c.saved);
    LogCapture log;
    PropertyList<RandomState> states;
    EXPECT_EQ(Request(c.defaultValue, states), c.expected);
    EXPECT_EQ(log.Count(spdlog::level::warn), 0u);
    EXPECT_EQ(store->CopyRequests(), 0u);
    // The store now holds the value in the holder's own type.
    EXPECT_EQ(store->TypeOf("Value"), c.expected.index() == 0   ? SettingsStore::Type::Int
                                      : c.expected.index() == 1 ? SettingsStore::Type::Float
                                                                : SettingsStore::Type::String);
  }
}

TEST_F(SaveManagerTest, ValueOfAnotherTypeThatDoesNotFitIsResetAloneWithACopyAndAWarning) {
  // Several of these would lose something: 1.5 its fraction, 3e9 exceeds the largest int
  // 2147483647, and 16777217 lies between the floats 16777216 and 16777218. Text must be the
  // number alone, so even a leading space is refused. The brackets nested a hundred thousand deep
  // check that such text ends in an ordinary reset, where a parser recursing once per bracket
  // could run out of stack.
  const TypeCase cases[] = {
      {"fraction as int", 1.5f, 4, 4},
      {"float past the int range as int", 3e9f, 4, 4},
      {"infinity as int", std::numeric_limits<float>::infinity(), 4, 4},
      {"word as int", std::string("ten"), 4, 4},
      {"padded number as int", std::string(" 12"), 4, 4},
      {"int a float cannot hold as float", 16777217, 0.5f, 0.5f},
      {"word as float", std::string("fast"), 0.5f, 0.5f},
      {"int as a JSON value", 5, RandomState{1, 2, 3, 4}, RandomState{1, 2, 3, 4}},
      {"unreadable JSON text", std::string("{\"s0\":"), RandomState{1, 2, 3, 4}, RandomState{1, 2, 3, 4}},
      {"deeply nested JSON text", std::string(100000, '['), RandomState{1, 2, 3, 4}, RandomState{1, 2, 3, 4}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    NewDevice();
    Plant(*store, c.saved);
    // A second key shows that the reset touches just the value that did not fit and leaves its
    // neighbour alone.
    store->SetInt("Other", 99);
    LogCapture log;
    PropertyList<RandomState> states;
    EXPECT_EQ(Request(c.defaultValue, states), c.expected);
    EXPECT_EQ(log.Count(spdlog::level::warn), 1u);
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"Value\""));
    // The limit matters for the case with 100000 brackets, whose text would otherwise land in the
    // log in full.
    for (const LogMessage& m : log.Messages()) EXPECT_LT(m.text.size(), 400u) << "a saved value was quoted whole";
    EXPECT_EQ(store->CopyRequests(), 1u);
    EXPECT_EQ(store->GetInt("Other"), 99);
  }
}

// Uses no fixture, so there is no SetUp or TearDown and the test resets the process context itself
// before and after. The first block leaves a save with one bad and one good value; its bytes are
// read before the second store opens, to be compared with the copy.
TEST(SaveManagerFileTest, AResetValueLeavesACopyOfTheSaveAsItWasBesideIt) {
  test::SettingsStoreTestFolder folder;
  {
    auto file = FileSettingsStore::Open(folder.Path());
    file->SetString("BoxStockCount_id5", "many");
    file->SetInt("CurrentMoney_ExWait_10_id1", 500);
    ASSERT_TRUE(file->Flush());
  }
  const std::string before = test::ReadBytes(folder / "settings.json");

  ProcessContext::Reset();
  std::shared_ptr<FileSettingsStore> file = FileSettingsStore::Open(folder.Path());
  Settings::Install(file);
  LogCapture log;
  EXPECT_EQ(SaveManager::GetIntProperty("BoxStockCount_id5", 0)->Value(), 0);
  EXPECT_EQ(SaveManager::GetIntProperty("CurrentMoney_ExWait_10_id1", 0)->Value(), 500);
  SaveManager::GetIntProperty("Another", 1);  // a second reset-free request keeps no further copy
  ASSERT_TRUE(file->Flush());

  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().starts_with("settings.json.corrupt-")) copies.push_back(entry.path());
  }
  ASSERT_EQ(copies.size(), 1u);
  // The copy equals the bytes from before the reset, although the store has since been flushed
  // with the replaced value.
  EXPECT_EQ(test::ReadBytes(copies[0]), before);
  EXPECT_TRUE(log.Contains(spdlog::level::warn, copies[0].string()));
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"BoxStockCount_id5\""));
  // The local pointer and the process context are cleared before the folder is opened anew, so the
  // 500 is read from disk and not from the memory of the old store.
  file.reset();
  ProcessContext::Reset();
  EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetInt("CurrentMoney_ExWait_10_id1"), 500);
}

}  // namespace
}  // namespace cs
