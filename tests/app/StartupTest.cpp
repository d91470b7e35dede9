// The start-up every run shares (GameProcess, through the headless runner): the save folder's
// store, the SDK start-up with its settings assets, the frame clock of the store and the order of
// the shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameProcess.h"
#include "app/HeadlessRunner.h"
#include "platform/assets/Assets.h"
#include "platform/context/ProcessContext.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/Settings.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Startup : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    ProcessContext::Reset();
    dir = fs::temp_directory_path() /
          ("cornershop_startup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    Assets::SetFolder({});
    fs::remove_all(dir);
  }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "cornershop");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunFromCommandLine(static_cast<int>(argv.size()), argv.data());
  }
};

TEST_F(Startup, HeadlessRunSavesInTheFolderAndTheNextStartReadsItBack) {
  const fs::path saves = dir / "saves";
  ASSERT_EQ(Run({"--headless", "--seconds", "0.5", "--save-dir", saves.string()}), 0);
  const std::string first = ReadFile(saves / "settings.json");
  ASSERT_NE(first.find("AdsUserId"), std::string::npos) << first;
  EXPECT_FALSE(dynamic_cast<FileSettingsStore*>(&Settings::Store())) << "the store is closed with the run";

  ProcessContext::Reset();
  ASSERT_EQ(Run({"--headless", "--seconds", "0.5", "--save-dir", saves.string()}), 0);
  EXPECT_EQ(ReadFile(saves / "settings.json"), first) << "the second start read the save (same ads user id)";
}

// A damaged SDK settings asset stops the start with the file and the field, status 1, and leaves
// nothing half started behind.
struct DamagedAsset {
  const char* name;
  const char* file;
  const char* text;
  const char* field;
};

class StartupDamagedAsset : public Startup, public ::testing::WithParamInterface<DamagedAsset> {};

TEST_P(StartupDamagedAsset, ExitsWithStatus1NamingFileAndField) {
  const DamagedAsset& c = GetParam();
  const fs::path assets = dir / "assets";
  fs::copy(Assets::Folder(), assets, fs::copy_options::recursive);
  std::ofstream(assets / c.file, std::ios::trunc) << c.text;
  Assets::SetFolder(assets);

  ::testing::internal::CaptureStderr();
  const int status = Run({"--headless", "--seconds", "1", "--save-dir", (dir / "saves").string()});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(std::string("cornershop: ")), std::string::npos) << err;
  EXPECT_NE(err.find(c.file), std::string::npos) << err;
  EXPECT_NE(err.find(c.field), std::string::npos) << err;
  EXPECT_FALSE(dynamic_cast<FileSettingsStore*>(&Settings::Store())) << "the store was closed";
}

INSTANTIATE_TEST_SUITE_P(
    Sdk, StartupDamagedAsset,
    ::testing::Values(DamagedAsset{"AdsKeyNotAString", "AdsSdkSettings.json", R"({"sdkKey": 5})", "sdkKey"},
                      DamagedAsset{"AdsKeyMissing", "AdsSdkSettings.json", R"({})", "sdkKey"},
                      DamagedAsset{"AdsNotJson", "AdsSdkSettings.json", R"({"sdkKey": )", "AdsSdkSettings.json"},
                      DamagedAsset{"AttributionTokenMissing", "AttributionSettings.json",
                                   R"({"appToken": {"iosValue": "a"}})", "androidValue"},
                      DamagedAsset{"AttributionTokenNotAnObject", "AttributionSettings.json", R"({"appToken": 3})",
                                   "appToken"}),
    [](const ::testing::TestParamInfo<DamagedAsset>& info) { return std::string(info.param.name); });

/// A save as the store writes it, holding one integer.
std::string SaveWithOneInt(const std::string& key, int value) {
  std::string text = R"({"format":"cornershop-settings","version":1,"entries":{")" + key + R"(":{"int":)" +
                     std::to_string(value) + "}}";
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return text + R"(,"checksum":")" + digits + "\"}\n";
}

// A folder the store cannot write to (its temporary file's name taken by a folder): the run goes
// on, the store warns once while running and once for the last flush, both before the run returns
// (while logging is alive); the old save stays byte for byte and the exit status is 0.
TEST_F(Startup, LastFlushFailingExitsZeroWithTheOldSaveIntactReportedInTheRun) {
  const fs::path saves = dir / "saves";
  fs::create_directories(saves / "settings.json.tmp" / "blocker");
  const std::string before = SaveWithOneInt("OldKey", 7);
  std::ofstream(saves / "settings.json", std::ios::binary) << before;

  int status = -1;
  std::size_t couldNotSave = 0;
  {
    LogCapture log;
    status = Run({"--headless", "--seconds", "12", "--save-dir", saves.string()});
    for (const LogMessage& m : log.Messages()) {
      if (m.level == spdlog::level::warn && m.text.find("could not save") != std::string::npos) ++couldNotSave;
    }
    ASSERT_TRUE(log.Contains(spdlog::level::warn, "before closing")) << "the last flush failed and said so";
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(couldNotSave, 2u) << "once while running (not at every retry), once for the last flush";
  EXPECT_EQ(ReadFile(saves / "settings.json"), before);
}

// The store's auto-flush clock runs on the frames' real seconds, not the total time so far.
TEST_F(Startup, HeadlessFramesAdvanceTheStoreClockByTheirOwnSeconds) {
  CommandLineOptions o;
  o.headless = true;
  o.seconds = 10;
  o.saveDir = (dir / "saves").string();
  std::string error;
  const auto process = GameProcess::Start(o, error);
  ASSERT_TRUE(process) << error;
  ASSERT_EQ(RunHeadless(o, *process, std::nullopt), 0);
  EXPECT_NEAR(process->TickedSeconds(), 10.0, 1.0 / 30) << "600 frames of 1/60 s";
  process->Shutdown();
}

}  // namespace
}  // namespace cs
