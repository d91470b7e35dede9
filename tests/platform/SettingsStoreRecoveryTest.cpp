// How the file store copes with what crashes, damage and read-only folders leave behind.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SettingsStoreTestFolder.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/FileSettingsStore.h"
#include "support/DiskFaults.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::SettingsStoreTestFolder;
using test::WriteBytes;

/// The bytes of a save holding `coins` (and a string, so the file has some length).
std::string SavedFile(int coins) {
  SettingsStoreTestFolder scratch;
  {
    auto store = FileSettingsStore::Open(scratch.Path());
    store->SetInt("coins", coins);
    store->SetString("shop", "corner \"shop\"");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a string.
    EXPECT_TRUE(store->Flush());
  }
  // Read after the inner scope has closed the store, so the bytes are those of a finished save.
  return ReadBytes(scratch / "settings.json");
}

// Matches by prefix because the rest of the name is up to the store. Directory order is
// unspecified, so callers index the result only after checking that it holds one file.
std::vector<fs::path> CorruptFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("settings.json.corrupt-")) found.push_back(entry.path());
  }
  return found;
}

TEST(SettingsStoreRecoveryTest, CrashBeforeTheRenameKeepsTheOldSaveAndDropsTheTemporaryFile) {
  SettingsStoreTestFolder folder;
  WriteBytes(folder / "settings.json", SavedFile(1));
  // The temporary file is newer and undamaged, so the store must decide by name and not by
  // content: what was never renamed does not count as saved.
  WriteBytes(folder / "settings.json.tmp", SavedFile(2));  // complete, but never renamed

  auto store = FileSettingsStore::Open(folder.Path());
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
  EXPECT_TRUE(CorruptFiles(folder.Path()).empty());
}

TEST(SettingsStoreRecoveryTest, CrashAfterTheRenameLeavesNoBackupBehindTheNextStart) {
  SettingsStoreTestFolder folder;
  WriteBytes(folder / "settings.json", SavedFile(2));
  WriteBytes(folder / "settings.json.bak", SavedFile(1));  // its removal was cut short

  auto store = FileSettingsStore::Open(folder.Path());
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_FALSE(fs::exists(folder / "settings.json.bak"));
  // The main file is good, so dropping the stale backup is plain tidying and leaves nothing to
  // write.
  EXPECT_FALSE(store->HasUnflushedChanges());
}

TEST(SettingsStoreRecoveryTest, TruncatedMainFileFallsBackToTheBackupAtEveryLength) {
  const std::string newer = SavedFile(2);
  const std::string backup = SavedFile(1);
  ASSERT_EQ(newer.back(), '\n');
  SettingsStoreTestFolder root;
  // Every cut short of the final line break, the empty file included.
  for (std::size_t length = 0; length + 1 < newer.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "main file cut to " << length << " of " << newer.size() << " bytes");
    // Each length gets its own folder, so the one file moved aside is certain to come from this
    // round.
    const fs::path folder = root / std::to_string(length);
    fs::create_directories(folder);
    WriteBytes(folder / "settings.json", newer.substr(0, length));
    WriteBytes(folder / "settings.json.bak", backup);

    auto store = FileSettingsStore::Open(folder);
    ASSERT_EQ(store->GetInt("coins"), 1);
    const auto aside = CorruptFiles(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), newer.substr(0, length));
    // The damaged file was moved, not copied, so no main file exists until the store writes one.
    EXPECT_FALSE(fs::exists(folder / "settings.json"));
    EXPECT_TRUE(store->HasUnflushedChanges());  // the backup is the only good copy now
  }

  // With only the backup left, the store wrote it back as the main file when it closed.
  const fs::path folder = root / "0";
  EXPECT_FALSE(fs::exists(folder / "settings.json.bak"));
  auto store = FileSettingsStore::Open(folder);
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_FALSE(store->HasUnflushedChanges());
}

struct CorruptCase {
  const char* name;
  // A std::string and not a C string, because some cases contain zero bytes that would end the
  // latter early.
  std::string bytes;
};
// Has the test framework print the name in place of the bytes, which run to 200,000 characters in
// some cases.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreCorruptTest : public testing::TestWithParam<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, IsMovedAsideWithAWarningAndNeverOverwritten) {
  const std::string& bytes = GetParam().bytes;
  SettingsStoreTestFolder folder;
  WriteBytes(folder / "settings.json", bytes);

  std::unique_ptr<FileSettingsStore> store;
  {
    LogCapture log;
    store = FileSettingsStore::Open(folder.Path());
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "damaged"));
    // The limit matters for the huge cases, where a parser message that repeats its input would
    // flood the log.
    for (const LogMessage& m : log.Messages()) EXPECT_LT(m.text.size(), 600u) << "the file was quoted whole";
  }
  EXPECT_FALSE(store->HasKey("coins"));
  const auto aside = CorruptFiles(folder.Path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), bytes);

  // A new save must create its own main file. The damaged one has to stay byte for byte as it was,
  // even after a successful flush.
  store->SetInt("fresh", 1);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(ReadBytes(aside[0]), bytes);
  EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetInt("fresh"), 1);
}

// Turns 12345 into 12346 by replacing the character at offset 4. The result has the same length
// and is still well-formed, so only the checksum can reveal the change.
std::string WithOneDigitChanged() {
  std::string bytes = SavedFile(12345);
  const auto at = bytes.find("12345");
  EXPECT_NE(at, std::string::npos);
  bytes[at + 4] = '6';
  return bytes;
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits. 1e309 is well-formed JSON but lies beyond the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsStoreCorruptTest,
    testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"NotJson", "coins = 5\n"},
                    CorruptCase{"Zeros", std::string(300, '\0')},
                    CorruptCase{"ForeignJson", R"({"coins":{"int":5}})"},
                    CorruptCase{"ChangedDigit", WithOneDigitChanged()},
                    // Crafted with a correct checksum: nothing the game wrote looks like these.
                    CorruptCase{"DeeplyNestedValue",
                                test::SignedSave(R"({"coins":{"float":)" + std::string(100000, '[') +
                                                 std::string(100000, ']') + "}}")},
                    CorruptCase{"NestedValueOfAWrongType", test::SignedSave(R"({"coins":{"int":[[[1]]]}})")},
                    CorruptCase{"NulByte", test::SignedSave(std::string(R"({"coins":{"int":5}})") + '\0' + "}")},
                    CorruptCase{"HugeKeyOfAWrongType",
                                test::SignedSave("{\"" + std::string(200000, 'k') + R"(":{"int":"five"}})")},
                    CorruptCase{"HugeNumber", test::SignedSave(R"({"coins":{"float":1e309}})")}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

// Three ways to make the next write fail: a folder in the way of the temporary file, a save
// folder whose permissions forbid writing (root's override is dropped meanwhile, so it means the
// same to root), and a folder on a file system mounted read-only.
enum class Blocker { FolderAsTemporaryFile, ReadOnlyFolder, ReadOnlyFileSystem };
const char* BlockerName(Blocker b) {
  switch (b) {
    case Blocker::FolderAsTemporaryFile: return "FolderAsTemporaryFile";
    case Blocker::ReadOnlyFolder: return "ReadOnlyFolder";
    case Blocker::ReadOnlyFileSystem: return "ReadOnlyFileSystem";
  }
  // Reached only for a value outside the enumeration; it gives every path a return value.
  return "";
}
void PrintTo(Blocker b, std::ostream* os) { *os << BlockerName(b); }

class SettingsStoreUnwritableTest : public testing::TestWithParam<Blocker> {
 protected:
  // The bind is set up before any test opens a store in the folder. Skipping here also skips the
  // test body, so machines that do not permit such mounts report a skip and not a failure.
  void SetUp() override {
    if (GetParam() == Blocker::ReadOnlyFileSystem) {
      std::string error;
      _bind = std::make_unique<test::ReadOnlyBind>(folder.Path(), error);
      if (!error.empty()) GTEST_SKIP() << "no private mount here: " << error;
    }
  }

  void Block() {
    switch (GetParam()) {
      // The inner folder makes the obstacle non-empty, so a plain remove of the temporary path
      // cannot clear it.
      case Blocker::FolderAsTemporaryFile: fs::create_directories(folder / "settings.json.tmp" / "keep"); break;
      case Blocker::ReadOnlyFolder:
        fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        _noOverride = std::make_unique<test::NoRootOverride>();
        break;
      case Blocker::ReadOnlyFileSystem: ASSERT_TRUE(_bind->SetReadOnly(true)); break;
    }
    // The folder itself stays writable in this case, so the probe below would succeed and prove
    // nothing.
    if (GetParam() == Blocker::FolderAsTemporaryFile) return;
    // Confirms that writing really fails; without it, a blocker with no effect would show up as a
    // puzzling failure later in the test.
    WriteBytes(folder / "probe", "x");
    ASSERT_FALSE(fs::exists(folder / "probe")) << "the blocker did not block";
  }
  void Unblock() {
    switch (GetParam()) {
      case Blocker::FolderAsTemporaryFile: fs::remove_all(folder / "settings.json.tmp"); break;
      case Blocker::ReadOnlyFolder:
        // Undoes Block in reverse order: the override returns first, then the permissions.
        _noOverride.reset();
        fs::permissions(folder.Path(), fs::perms::owner_all);
        break;
      case Blocker::ReadOnlyFileSystem: ASSERT_TRUE(_bind->SetReadOnly(false)); break;
    }
  }

  // Members are destroyed in reverse order, so the dropped override and the bind are released
  // before the folder object goes. Keep the folder first.
  SettingsStoreTestFolder folder;
  std::unique_ptr<test::ReadOnlyBind> _bind;
  std::unique_ptr<test::NoRootOverride> _noOverride;
};

TEST_P(SettingsStoreUnwritableTest, KeepsValuesWarnsOnceLeavesTheSaveAndRetries) {
  auto store = FileSettingsStore::Open(folder.Path());
  store->SetInt("coins", 1);
  ASSERT_TRUE(store->Flush());
  const std::string saved = ReadBytes(folder / "settings.json");

  // A fatal assertion inside Block returns only from Block; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(Block());
  store->SetInt("coins", 2);
  {
    LogCapture log;
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    // With the two flushes above, these ticks keep the store failing repeatedly, yet the whole run
    // of failures may log just one warning.
    store->Tick(5.0);
    store->Tick(5.0);
    EXPECT_EQ(log.Count(spdlog::level::warn), 1u);
  }
  EXPECT_TRUE(store->LastFlushFailed());
  EXPECT_TRUE(store->HasUnflushedChanges());
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_EQ(ReadBytes(folder / "settings.json"), saved);

  // Opening the store again meanwhile reads the old save and says nothing about files that are
  // not there (no leftover temporary file on a read-only folder).
  {
    LogCapture log;
    EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetInt("coins"), 1);
    // The exception is the case where something does stand at the temporary path, so a warning
    // there would be justified.
    if (GetParam() != Blocker::FolderAsTemporaryFile) {
      EXPECT_EQ(log.Count(spdlog::level::warn), 0u);
    }
  }

  ASSERT_NO_FATAL_FAILURE(Unblock());
  // No explicit Flush: the tick alone must retry the write and clear both flags once the way is
  // free.
  store->Tick(5.0);
  EXPECT_FALSE(store->LastFlushFailed());
  EXPECT_FALSE(store->HasUnflushedChanges());
  EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetInt("coins"), 2);
}

INSTANTIATE_TEST_SUITE_P(Blockers, SettingsStoreUnwritableTest,
                         testing::Values(Blocker::FolderAsTemporaryFile, Blocker::ReadOnlyFolder,
                                         Blocker::ReadOnlyFileSystem),
                         [](const testing::TestParamInfo<Blocker>& info) { return BlockerName(info.param); });

TEST(SettingsStoreRecoveryTest, FolderThatCannotBeCreatedStartsFromDefaultsAndKeepsValues) {
  SettingsStoreTestFolder root;
  // A path below a regular file cannot be created by any user, root included, so this needs no
  // change of permissions.
  WriteBytes(root / "file", "a regular file");
  LogCapture log;
  auto store = FileSettingsStore::Open(root / "file" / "saves");
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "save folder"));
  // The store stays usable in memory: the value reads back although each attempt to write it
  // fails.
  store->SetInt("coins", 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->LastFlushFailed());
  EXPECT_EQ(store->GetInt("coins"), 3);
}

}  // namespace
}  // namespace cs
