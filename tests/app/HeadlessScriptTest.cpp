// The headless runner with --script: a bad script stops the run before it starts; dump lines
// write snapshots at their times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after the test and the process id, so tests running at the
// same time do not share files.
struct HeadlessScript : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cornershop_script_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p) << text;
    return p.string();
  }
  // Runs the program in this process and returns its exit status. The arguments are taken by value
  // because the program name is put in front and argv points into these strings.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "cornershop");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunFromCommandLine(static_cast<int>(argv.size()), argv.data());
  }
};

TEST_F(HeadlessScript, BadScriptExitsWithStatus2NamingTheLineAndRunsNothing) {
  // The first line is valid and the second is not, so the message must say 2, and the valid line
  // must not have run either.
  const std::string script = Write("bad.txt", "wait 0.1\njump 3 4\n");
  // Only named here, not created, so its existence after the run would show that the program had
  // made it.
  const fs::path saves = dir / "saves";
  const fs::path dump = dir / "state.json";
  ::testing::internal::CaptureStderr();
  const int status = Run({"--headless", "--script", script, "--save-dir", saves.string(), "--dump-state", dump.string()});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find("cornershop: " + script + ":2: unknown command \"jump\""), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dump)) << "nothing ran";
  EXPECT_FALSE(fs::exists(saves)) << "the save folder was not touched";
}

// The name is inside the test's own empty folder, so the file is sure to be absent.
TEST_F(HeadlessScript, MissingScriptExitsWithStatus2) {
  ::testing::internal::CaptureStderr();
  const int status = Run({"--headless", "--script", (dir / "none.txt").string(), "--save-dir", (dir / "s").string()});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find("none.txt: cannot open the script"), std::string::npos) << err;
}

// On Linux a folder can be opened for reading and fails only at the first read, so it needs a
// check and a message of its own instead of passing for an empty script.
TEST_F(HeadlessScript, AFolderGivenAsScriptExitsWithStatus2) {
  ::testing::internal::CaptureStderr();
  const int status = Run({"--headless", "--script", dir.string(), "--save-dir", (dir / "s").string()});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find(dir.string() + ": cannot open the script: it is a folder"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "s")) << "the save folder was not touched";
}

// Waits add up while the tap takes no time: the dumps fall at 0.5 s and 0.5 + 0.5 = 1.0 s. The run
// lasts 2 s, so both come before its end.
TEST_F(HeadlessScript, DumpLinesWriteSnapshotsAtTheirTimes) {
  const fs::path early = dir / "early.json";
  const fs::path late = dir / "late.json";
  const std::string script =
      Write("good.txt", "tap 100 100\nwait 0.5\ndump " + early.string() + "\nwait 0.5\ndump " + late.string() + "\n");
  const int status = Run({"--headless", "--seconds", "2", "--script", script, "--save-dir",
                          (dir / "saves").string()});
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(fs::exists(early));
  ASSERT_TRUE(fs::exists(late));
  const auto a = nlohmann::json::parse(std::ifstream(early));
  const auto b = nlohmann::json::parse(std::ifstream(late));
  // The tolerance is far below one frame (about 0.0167 s), so a snapshot taken a frame early or
  // late fails.
  EXPECT_NEAR(a["time"].get<double>(), 0.5, 1e-3);
  EXPECT_NEAR(b["time"].get<double>(), 1.0, 1e-3);
  EXPECT_EQ(b["frames"].get<int>(), 60) << "60 frames a game second at time scale 1";
}

}  // namespace
}  // namespace cs
