/*
 * Runs one contract against the in-memory and the file-backed settings stores, then tests what is
 * particular to either. The contract tests get their store from a maker type, so the same body
 * checks both: one type per key, fallbacks on a type mismatch, deletion, and which calls leave
 * unflushed changes. The memory store tests cover its call counters. The file store tests write
 * into a fresh folder, flush or close the store, open a second store on that folder and compare
 * what it reads. They also cover timed flushing through Tick and how often a failing save warns.
 */
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SettingsStoreTestFolder.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/MemorySettingsStore.h"

namespace cs {
namespace {

using test::SettingsStoreTestFolder;

// ---- The contract, run against both stores ----------------------------------------------

struct MemoryStoreMaker {
  std::unique_ptr<SettingsStore> Make() { return std::make_unique<MemorySettingsStore>(); }
};

// The maker owns the folder and is itself a member of the fixture, so the folder is removed after
// the store made in the test body has closed.
struct FileStoreMaker {
  SettingsStoreTestFolder folder;
  std::unique_ptr<SettingsStore> Make() { return FileSettingsStore::Open(folder.Path()); }
};

template <class Maker>
class SettingsStoreContractTest : public ::testing::Test {
 protected:
  Maker maker;
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, FileStoreMaker>;
TYPED_TEST_SUITE(SettingsStoreContractTest, StoreMakers);

// The key goes from absent to int, float, string and back to int. Reading it as another type gives
// the caller's fallback and no conversion: with 1.25f stored, GetInt("k", 7) is 7, not 1. The
// fallbacks 7, 2.5f and "none" differ from the stored values, so a hit and a miss can be told
// apart.
TYPED_TEST(SettingsStoreContractTest, AKeyHoldsOneTypeAndOtherTypesReadAsFallback) {
  auto store = this->maker.Make();
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k", 7), 7);
  EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("k", "none"), "none");

  store->SetInt("k", 5);
  EXPECT_TRUE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k", 7), 5);
  EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("k", "none"), "none");

  store->SetFloat("k", 1.25f);
  EXPECT_EQ(store->GetInt("k", 7), 7);
  EXPECT_EQ(store->GetFloat("k", 2.5f), 1.25f);

  store->SetString("k", "five");
  EXPECT_EQ(store->GetInt("k", 7), 7);
  EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("k", "none"), "five");

  store->SetInt("k", 6);
  EXPECT_EQ(store->GetString("k", "none"), "none");
  EXPECT_EQ(store->GetInt("k"), 6);

  // A string rewritten in place comes back whole, longer or shorter than before.
  store->SetString("k", "a string past the short-string size");
  store->SetString("k", "a string past");
  EXPECT_EQ(store->GetString("k"), "a string past");
  store->SetString("k", "a string past the short-string size, and longer");
  EXPECT_EQ(store->GetString("k"), "a string past the short-string size, and longer");
  EXPECT_EQ(store->TypeOf("k"), SettingsStore::Type::String);
}

TYPED_TEST(SettingsStoreContractTest, DeleteKeyAndDeleteAll) {
  auto store = this->maker.Make();
  store->SetInt("a", 1);
  store->SetString("b", "x");
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_TRUE(store->HasKey("b"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
}

// A write counts as a change when the stored type or bits differ. Writing -0.0f over 0.0f is a
// change although the two compare equal, and 1.0f or "1" over the int 1 is one because the type
// differs. Deleting an absent key is none.
TYPED_TEST(SettingsStoreContractTest, OnlyRealChangesAreUnflushed) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> change;
    bool changes;
  };
  const Case cases[] = {
      {"same int", [](SettingsStore& s) { s.SetInt("i", 1); }, false},
      {"other int", [](SettingsStore& s) { s.SetInt("i", 2); }, true},
      {"same number as float", [](SettingsStore& s) { s.SetFloat("i", 1.0f); }, true},
      {"same float", [](SettingsStore& s) { s.SetFloat("f", 0.0f); }, false},
      {"negative zero", [](SettingsStore& s) { s.SetFloat("f", -0.0f); }, true},
      {"same string", [](SettingsStore& s) { s.SetString("s", "a"); }, false},
      {"other string", [](SettingsStore& s) { s.SetString("s", "b"); }, true},
      {"longer string", [](SettingsStore& s) { s.SetString("s", "a string past the short-string size"); }, true},
      {"string over an int", [](SettingsStore& s) { s.SetString("i", "1"); }, true},
      {"delete absent key", [](SettingsStore& s) { s.DeleteKey("absent"); }, false},
      {"delete key", [](SettingsStore& s) { s.DeleteKey("i"); }, true},
      {"delete all", [](SettingsStore& s) { s.DeleteAll(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = this->maker.Make();
    // Gives the cases a common start: three known values, flushed, nothing pending. If that start
    // can't be reached the ASSERTs end the test, since the result of the change would then mean
    // nothing.
    store->DeleteAll();
    store->SetInt("i", 1);
    store->SetFloat("f", 0.0f);
    store->SetString("s", "a");
    ASSERT_TRUE(store->Flush());
    ASSERT_FALSE(store->HasUnflushedChanges());
    c.change(*store);
    EXPECT_EQ(store->HasUnflushedChanges(), c.changes);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
  }
}

// ---- The in-memory store's counters -------------------------------------------------------

TEST(MemorySettingsStoreTest, CountsEveryWriteCallAndFlush) {
  MemorySettingsStore store;
  store.SetInt("a", 1);
  store.SetInt("a", 1);  // counted although nothing changes: a test may want to see it
  store.SetFloat("b", 0.5f);
  store.SetString("c", "x");
  store.DeleteKey("absent");
  store.DeleteAll();
  // Two SetInt calls, SetFloat, SetString, DeleteKey on an absent key and DeleteAll make six: the
  // counter follows calls, not changes.
  EXPECT_EQ(store.WriteCount(), 6u);
  EXPECT_EQ(store.FlushCount(), 0u);
  EXPECT_TRUE(store.Flush());
  // A second flush with nothing new to save is counted as well.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.FlushCount(), 2u);

  store.SetInt("kept", 3);
  store.ResetCounts();
  EXPECT_EQ(store.WriteCount(), 0u);
  EXPECT_EQ(store.FlushCount(), 0u);
  EXPECT_EQ(store.GetInt("kept"), 3);
}

// ---- The file store: values survive a reopen ------------------------------------------------

bool SameBits(const MemorySettingsStore::Value& a, const MemorySettingsStore::Value& b) {
  // Must come first: std::get<float>(b) below throws if b holds another type.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    // NaN is unequal to itself, so == would reject a correct round trip. Sign and payload of the
    // NaN are not compared.
    if (std::isnan(*fa)) return std::isnan(fb);
    // Comparing bits tells -0.0f from 0.0f, which == treats as equal, and shows the loss of even
    // the last bit of a decimal round trip such as that of 0.1f.
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
  }
  return a == b;
}

// Writes the whole table through one store, then reads it back through a second one that can know
// the values only from the file. The cases sit at the edges of each type and of the text format:
// the int limits, subnormal and infinite floats, and strings and keys with quotes, line breaks,
// control characters or text that resembles the file's own structure.
TEST(FileSettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
  using Value = MemorySettingsStore::Value;
  const std::pair<std::string, Value> cases[] = {
      {"int zero", 0},
      {"int minus one", -1},
      {"int min", INT_MIN},
      {"int max", INT_MAX},
      {"float zero", 0.0f},
      {"float negative zero", -0.0f},
      {"float tenth", 0.1f},
      {"float third", 1.0f / 3.0f},
      {"float smallest normal", FLT_MIN},
      {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"float max", FLT_MAX},
      {"float lowest", -FLT_MAX},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"float negative infinity", -std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
      {"string empty", std::string()},
      {"string quotes and backslashes", std::string(R"(say "hi" \ \\n \u0041)")},
      {"string line breaks", std::string("one\ntwo\r\nthree\tfour")},
      {"string control characters", std::string("\x01\x02\x1f\x7f")},
      {"string multibyte", std::string("Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9B\x92")},
      {"string that looks like the file", std::string(R"({"int":1},"checksum":"0123456789abcdef"})")},
      {"key with \"quotes\", \\ and a\nline break \xF0\x9F\x9B\x92", 42},
      {"", std::string("empty key")},
  };
  SettingsStoreTestFolder folder;
  {
    auto store = FileSettingsStore::Open(folder.Path());
    for (const auto& [key, value] : cases) {
      // Picks the setter that matches the type held in the variant. The init-capture gives the
      // structured binding an ordinary reference name for use inside the lambda.
      std::visit([&, &k = key](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) store->SetInt(k, v);
        else if constexpr (std::is_same_v<T, float>) store->SetFloat(k, v);
        else store->SetString(k, v);
      }, value);
    }
    ASSERT_TRUE(store->Flush());
  }
  auto reopened = FileSettingsStore::Open(folder.Path());
  // Loading must not count as changing: a store that has just been opened has nothing to save.
  EXPECT_FALSE(reopened->HasUnflushedChanges());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(reopened->HasKey(key));
    Value loaded;
    // The fallbacks 12345, 12345.0f and "fallback" appear nowhere in the table, so a value stored
    // under the wrong type fails the comparison instead of passing by chance.
    if (std::holds_alternative<int>(value)) loaded = reopened->GetInt(key, 12345);
    else if (std::holds_alternative<float>(value)) loaded = reopened->GetFloat(key, 12345.0f);
    else loaded = reopened->GetString(key, "fallback");
    EXPECT_TRUE(SameBits(loaded, value));
  }
}

TEST(FileSettingsStoreTest, InvalidUtf8IsSavedWithReplacementCharacters) {
  SettingsStoreTestFolder folder;
  {
    auto store = FileSettingsStore::Open(folder.Path());
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape. The byte FF can't occur in UTF-8 and comes back as EF BF BD, the encoding of
    // U+FFFD.
    store->SetString("name", "a\xFF" "b");
    // C3 starts a two-byte sequence that is cut off by the end of the key. Keys are repaired like
    // values, so after the reopen the entry is found under the repaired name.
    store->SetInt("key \xC3", 1);
    EXPECT_TRUE(store->Flush());
  }
  auto reopened = FileSettingsStore::Open(folder.Path());
  EXPECT_EQ(reopened->GetString("name"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(reopened->GetInt("key \xEF\xBF\xBD"), 1);
}

TEST(FileSettingsStoreTest, DeletionsPersistAndOnlyTheMainFileRemains) {
  SettingsStoreTestFolder folder;
  auto store = FileSettingsStore::Open(folder.Path());
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Flush());
  store->DeleteKey("a");
  ASSERT_TRUE(store->Flush());
  {
    // Opened while the first store is still alive, so what it reads comes from the flush and not
    // from a save on closing.
    auto reopened = FileSettingsStore::Open(folder.Path());
    EXPECT_FALSE(reopened->HasKey("a"));
    EXPECT_EQ(reopened->GetInt("b"), 2);
  }
  store->DeleteAll();
  ASSERT_TRUE(store->Flush());
  EXPECT_FALSE(FileSettingsStore::Open(folder.Path())->HasKey("b"));

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // The expected list has one name, so a leftover settings.json.tmp from one of the three flushes
  // would fail the test.
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST(FileSettingsStoreTest, TickFlushesAfterFiveSecondsOfRealTime) {
  SettingsStoreTestFolder folder;
  auto store = FileSettingsStore::Open(folder.Path());
  // These ten idle seconds must not count towards the next flush either: after the write below,
  // another 4.9 seconds still leave the change pending.
  store->Tick(10.0);  // nothing pending: nothing written
  EXPECT_FALSE(std::filesystem::exists(folder / "settings.json"));

  store->SetInt("coins", 7);
  store->Tick(4.9);
  EXPECT_TRUE(store->HasUnflushedChanges());
  // 4.9 + 0.2 = 5.1 seconds since the change, which passes the five-second mark.
  store->Tick(0.2);
  EXPECT_FALSE(store->HasUnflushedChanges());
  EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetInt("coins"), 7);
}

TEST(FileSettingsStoreTest, WarnsOncePerKindOfFailureUntilASaveWorks) {
  namespace fs = std::filesystem;
  // What stands in the way of the next write: nothing, a folder where the temporary file goes, a
  // folder where the main file goes (the rename fails), a file where the save folder goes.
  enum class Block { None, TemporaryFile, Rename, Folder };
  struct Step {
    const char* name;
    Block block;
    bool warns;
  };
  const Step steps[] = {
      {"temporary file blocked", Block::TemporaryFile, true},
      {"temporary file blocked again", Block::TemporaryFile, false},
      {"rename blocked", Block::Rename, true},
      {"rename blocked again", Block::Rename, false},
      {"temporary file blocked after the rename", Block::TemporaryFile, false},
      {"folder in the way", Block::Folder, true},
      {"saving works", Block::None, false},
      {"temporary file blocked after a good save", Block::TemporaryFile, true},
      {"saving works again", Block::None, false},
      {"rename blocked after a good save", Block::Rename, true},
  };
  SettingsStoreTestFolder root;
  const fs::path folder = root / "saves";
  auto store = FileSettingsStore::Open(folder);
  int coins = 0;
  // One store lives through the whole sequence, because what is tested is its memory of the
  // failures it has already reported. The first temporary-file failure and the first rename
  // failure each warn. Going back to the temporary file stays silent, as a different failure in
  // between doesn't clear the memory. A successful save does, so both kinds warn again afterwards.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Clears the obstacle of the previous step, whether that was a folder or a file standing in
    // the folder's place.
    fs::remove_all(folder);
    if (step.block == Block::Folder) {
      test::WriteBytes(folder, "a file where the save folder goes");
    } else {
      fs::create_directories(folder);
      // The inner "keep" makes the blocking folder non-empty, so a plain remove can't clear it out
      // of the way.
      if (step.block == Block::TemporaryFile) fs::create_directories(folder / "settings.json.tmp" / "keep");
      if (step.block == Block::Rename) fs::create_directories(folder / "settings.json" / "keep");
    }
    // The number grows with each step so that there is a real change to save; writing the same
    // value again would leave nothing pending.
    store->SetInt("coins", ++coins);
    // Made anew for each step and after the setup, so the count covers this flush alone.
    LogCapture log;
    EXPECT_EQ(store->Flush(), step.block == Block::None);
    EXPECT_EQ(log.Count(spdlog::level::warn), step.warns ? 1u : 0u);
  }
  // Takes away the last obstacle before the store closes. The store is declared after root and so
  // is destroyed first, while the test folder still exists.
  fs::remove_all(folder);
}

TEST(FileSettingsStoreTest, ClosingSavesPendingChanges) {
  SettingsStoreTestFolder folder;
  // The temporary store is destroyed at the end of this statement. No Flush is called, so the
  // value can reach the file only through that closing.
  FileSettingsStore::Open(folder.Path())->SetString("name", "corner");
  EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetString("name"), "corner");
}

}  // namespace
}  // namespace cs
