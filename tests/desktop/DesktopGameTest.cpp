// The desktop entry point (what main() runs without --headless) under SDL's offscreen driver: it
// keeps the player's save in the save folder and reads it back on the next start, starts the SDKs,
// and stops with status 1 on a damaged SDK settings asset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DriverLeaks.h"
#include "app/CommandLine.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopWindow.h"
#include "platform/assets/Assets.h"
#include "platform/context/ProcessContext.h"
#include "support/TempFolder.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

class DesktopGame : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
      std::string error;
      WindowConfig probe;
      probe.hidden = true;
      const auto window = DesktopWindow::Open(probe, error);
      if (!window) GTEST_SKIP() << "no GL ES 3.0 here: " << error;
      test::KeepLibrariesLoaded();
    }
    ProcessContext::Reset();
    folder.emplace("cornershop-desktop");
    dir = folder->Path();
  }
  void TearDown() override {
    Assets::SetFolder({});
    folder.reset();
    ProcessContext::Reset();
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "cornershop");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunFromCommandLine(static_cast<int>(argv.size()), argv.data(), RunDesktopGame);
  }
  static nlohmann::json Entries(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in).at("entries");
  }

  std::optional<test::TempFolder> folder;
  fs::path dir;
};

TEST_F(DesktopGame, KeepsTheSaveInTheSaveFolderAndTheNextStartReadsItBack) {
  const fs::path saves = dir / "saves";
  const std::vector<std::string> args = {"--screenshot", (dir / "a.png").string(), "--at", "0.5",  "--width",
                                         "160",          "--height",               "90",  "--save-dir", saves.string()};
  ASSERT_EQ(Run(args), 0);
  ASSERT_TRUE(fs::exists(saves / "settings.json"));
  const nlohmann::json first = Entries(saves / "settings.json");
  ASSERT_TRUE(first.contains("AdsUserId")) << first.dump();
  EXPECT_TRUE(first.contains("CurrentLevel_id0")) << "the shop's saved values are in the file: " << first.dump();

  // A new process on the same machine: the ads user id (a new random one per process unless
  // read back) and every other value come from the file.
  ProcessContext::Reset();
  ASSERT_EQ(Run(args), 0);
  EXPECT_EQ(Entries(saves / "settings.json"), first);

  int gameStarts = 0;
  std::ifstream events(saves / "analytics.jsonl");
  for (std::string line; std::getline(events, line);) {
    if (line.find(R"("call":"GameStart")") != std::string::npos) ++gameStarts;
  }
  EXPECT_EQ(gameStarts, 2) << "one per process";
}

// The player switches to another window: what they did is saved at once, not at the next
// auto-save. (The play loop runs on this thread; a helper thread plays the window system.)
TEST_F(DesktopGame, LosingFocusSavesAtOnce) {
  const fs::path saves = dir / "saves";
  const fs::path script = dir / "idle.txt";
  std::ofstream(script) << "wait 600\n";
  auto fileHas = [](const fs::path& p, const char* text) {
    std::ifstream in(p);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
  };
  bool savedOnFocusLoss = false;
  std::thread windowSystem([&] {
    using namespace std::chrono_literals;
    // The shop is up once its game-start event is out; its saved values are then pending.
    for (int i = 0; i < 400 && !fileHas(saves / "analytics.jsonl", "GameStart"); ++i) std::this_thread::sleep_for(25ms);
    std::this_thread::sleep_for(200ms);
    const bool before = fileHas(saves / "settings.json", "CurrentLevel_id0");
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // Well before the store's own five-second save.
    for (int i = 0; i < 60 && !savedOnFocusLoss; ++i) {
      std::this_thread::sleep_for(25ms);
      savedOnFocusLoss = !before && fileHas(saves / "settings.json", "CurrentLevel_id0");
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int status = Run({"--script", script.string(), "--width", "160", "--height", "90", "--save-dir", saves.string()});
  windowSystem.join();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(savedOnFocusLoss);
}

TEST_F(DesktopGame, DemoCubesShowTheDemoSceneWithoutTouchingTheSave) {
  const fs::path shot = dir / "demo.png";
  ASSERT_EQ(Run({"--demo-cubes", "50", "--screenshot", shot.string(), "--width", "160", "--height", "90",
                 "--save-dir", (dir / "saves").string()}),
            0);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_FALSE(fs::exists(dir / "saves")) << "the demo scene is no game: no save, no SDKs";
}

TEST_F(DesktopGame, DamagedSdkSettingsStopTheStartWithStatus1) {
  const fs::path assets = dir / "assets";
  fs::copy(Assets::Folder(), assets, fs::copy_options::recursive);
  std::ofstream(assets / "AdsSdkSettings.json", std::ios::trunc) << R"({"sdkKey": 5})";
  Assets::SetFolder(assets);
  ::testing::internal::CaptureStderr();
  const int status = Run({"--screenshot", (dir / "a.png").string(), "--save-dir", (dir / "saves").string()});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("AdsSdkSettings.json"), std::string::npos) << err;
  EXPECT_NE(err.find("sdkKey"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "a.png"));
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

// Without any display SDL falls back to offscreen; on the way it must not try a Wayland
// connection that cannot exist (the Wayland library prints an error for it on every run).
TEST(DesktopNoDisplay, FallsBackWithoutWaylandNoise) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_RUNTIME_DIR");
  WindowConfig config;
  config.hidden = true;
  std::string error;
  ::testing::internal::CaptureStderr();
  auto window = DesktopWindow::Open(config, error);
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (!window) GTEST_SKIP() << "no GL ES 3.0 here: " << error;
  test::KeepLibrariesLoaded();
  EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
  window.reset();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace cs
