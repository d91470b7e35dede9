// The game on a disk that will not take its save: full, read-only, unwritable to the player, or
// a save path that is a file. It must keep running, warn once that it cannot save (and once more
// at exit that the changes are lost), exit 0, and leave the old save exactly as it was.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "GameRun.h"
#include "platform/SettingsStoreTestFolder.h"
#include "platform/storage/FileSettingsStore.h"
#include "support/DiskFaults.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

enum class Fault { FullDisk, ReadOnlyFileSystem, UnwritableFolder, SavePathIsAFile };
const char* FaultName(Fault f) {
  switch (f) {
    case Fault::FullDisk: return "FullDisk";
    case Fault::ReadOnlyFileSystem: return "ReadOnlyFileSystem";
    case Fault::UnwritableFolder: return "UnwritableFolder";
    case Fault::SavePathIsAFile: return "SavePathIsAFile";
  }
  return "";
}
void PrintTo(Fault f, std::ostream* os) { *os << FaultName(f); }

std::size_t CountOf(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class DiskFaultTest : public testing::TestWithParam<Fault> {
 protected:
  test::SettingsStoreTestFolder scratch;
};

TEST_P(DiskFaultTest, TheGameRunsWarnsOnceExitsZeroAndKeepsTheOldSave) {
  const fs::path save = scratch / "save";
  fs::create_directories(save);
  std::unique_ptr<test::SmallDisk> disk;
  std::unique_ptr<test::ReadOnlyBind> bind;
  std::string error;
  if (GetParam() == Fault::FullDisk) {
    disk = std::make_unique<test::SmallDisk>(save, 64, error);
    if (!error.empty()) GTEST_SKIP() << "no private mount here: " << error;
  }
  if (GetParam() == Fault::ReadOnlyFileSystem) {
    bind = std::make_unique<test::ReadOnlyBind>(save, error);
    if (!error.empty()) GTEST_SKIP() << "no private mount here: " << error;
  }

  // A player's save from an earlier run, money and all.
  fs::path saveDir = save;
  {
    auto store = FileSettingsStore::Open(save);
    store->SetInt("CurrentMoney_ExWait_10_id1", 1234);
    ASSERT_TRUE(store->Flush());
  }
  const std::string before = test::ReadBytes(save / "settings.json");
  std::function<void()> beforeExec;
  switch (GetParam()) {
    case Fault::FullDisk: disk->Fill("filler"); break;
    case Fault::ReadOnlyFileSystem: ASSERT_TRUE(bind->SetReadOnly(true)); break;
    case Fault::UnwritableFolder:
      ::chmod(save.c_str(), 0500);
      beforeExec = [] { test::NoRootOverride::ChildWithoutRootPowers(); };
      break;
    case Fault::SavePathIsAFile: saveDir = save / "settings.json"; break;
  }

  const test::GameResult run = test::RunGame(
      {"--headless", "--seconds", "20", "--time-scale", "max", "--save-dir", saveDir.string()}, scratch / "run", 120,
      {}, beforeExec);
  ::chmod(save.c_str(), 0700);
  EXPECT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.err.substr(0, 3000);
  // Once while running (not at every retry), and at most once more for the last flush at exit.
  const std::size_t atExit = CountOf(run.err, "before closing");
  EXPECT_LE(atExit, 1u) << run.err.substr(0, 3000);
  EXPECT_EQ(CountOf(run.err, "could not save"), 1u + atExit) << run.err.substr(0, 3000);
  EXPECT_EQ(test::ReadBytes(save / "settings.json"), before) << "the old save changed";
  EXPECT_FALSE(fs::exists(save / "settings.json.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultTest,
                         testing::Values(Fault::FullDisk, Fault::ReadOnlyFileSystem, Fault::UnwritableFolder,
                                         Fault::SavePathIsAFile),
                         [](const testing::TestParamInfo<Fault>& info) { return FaultName(info.param); });

}  // namespace
}  // namespace cs
