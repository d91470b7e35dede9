// Seeded mutations of everything the game reads from outside: the save file, the three assets,
// input scripts and the command line. Thousands of cases per class run in process (no crash, no
// hang, no sanitizer report; every rejection a clear message that names its source; every bad
// save moved aside byte for byte); a few of the rejected ones per class then go through the game
// binary itself, which must end with status 1 or 2 and say why (a bad save: status 0, the file
// moved aside). A failure names the class, the case number and the seed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <spdlog/sinks/sink.h>
#include <gtest/gtest.h>

#include "GameRun.h"
#include "Mutator.h"
#include "analytics/AdsSdkSettings.h"
#include "analytics/AttributionSettings.h"
#include "app/CommandLine.h"
#include "content/LevelValues.h"
#include "platform/SettingsStoreTestFolder.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"
#include "platform/random/GlobalRandom.h"
#include "platform/scene/World.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelDesigner.h"
#include "progression/SaveManagerAny.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using Vela = Quillon::VelaAnalyticsIntegration::AdsSdkSettings;
using Attribution = Quillon::VelaAnalyticsIntegration::AttributionSettings;

constexpr std::uint32_t kSeed = 18;
constexpr int kCasesPerClass = 2500;
constexpr int kThroughTheGame = 6;  // rejected cases per class that also run the binary
constexpr std::size_t kLongestMessage = 1000;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path AssetsDir() { return CORNERSHOP_SOURCE_ASSETS_DIR; }

/// Quiet the console while thousands of cases warn; captures still see everything.
class Quiet {
 public:
  Quiet() {
    for (auto& sink : Log::Logger().sinks()) {
      _levels.emplace_back(sink, sink->level());
      sink->set_level(spdlog::level::off);
    }
  }
  ~Quiet() {
    for (auto& [sink, level] : _levels) sink->set_level(level);
  }

 private:
  std::vector<std::pair<spdlog::sink_ptr, spdlog::level::level_enum>> _levels;
};

std::vector<fs::path> Aside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("settings.json.corrupt-")) found.push_back(entry.path());
  }
  return found;
}

// ---- The save file ----------------------------------------------------------------------

/// A save as the game writes it: the shop's level values, a random stream, a float, a string.
std::string GameSave(const fs::path& folder) {
  auto store = FileSettingsStore::Open(folder);
  for (std::size_t i = 0; i < LevelValues::Count; ++i) {
    store->SetInt(LevelValues::Key(static_cast<LevelValues::Entry>(i)), static_cast<int>(i * 3));
  }
  store->SetString("StackRandomKey", R"({"s0":1,"s1":-2,"s2":3,"s3":4})");
  store->SetFloat("Volume", 0.75f);
  store->SetString("AdsUserId", "user-1234");
  EXPECT_TRUE(store->Flush());
  store.reset();
  return ReadFile(folder / "settings.json");
}

/// The entries object of a save, for mutations that are signed again (a crafted save).
std::string EntriesOf(const std::string& save) {
  const std::size_t from = save.find("\"entries\":") + 10;
  const std::size_t to = save.rfind(",\"checksum\"");
  return save.substr(from, to - from);
}

/// Opens the mutated save and reads it the way the game does; returns whether it was rejected.
bool CheckSave(const fs::path& folder, const std::string& bytes, bool flush) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  test::WriteBytes(folder / "settings.json", bytes);
  ProcessContext::Reset();
  LogCapture log;
  std::shared_ptr<FileSettingsStore> store = FileSettingsStore::Open(folder);
  const auto aside = Aside(folder);
  const bool rejected = !store->HasKey(LevelValues::Key(LevelValues::CurrentMoney)) && !aside.empty();
  if (!aside.empty()) {
    EXPECT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadBytes(aside[0]), bytes) << "the bad save was not moved aside byte for byte";
  } else {
    EXPECT_TRUE(fs::exists(folder / "settings.json")) << "a save vanished";
  }
  // Whatever loaded goes through the game's readers: conversions, resets, clamps.
  Settings::Install(store);
  for (std::size_t i = 0; i < LevelValues::Count; ++i) {
    (void)SaveManager::GetIntProperty(LevelValues::Key(static_cast<LevelValues::Entry>(i)));
  }
  PropertyList<RandomState> states;
  (void)SaveManager::GetAnyProperty(states, "StackRandomKey", RandomState{});
  (void)SaveManager::GetFloatProperty("Volume");
  (void)SaveManager::GetStringProperty("AdsUserId");
  if (flush) {
    EXPECT_TRUE(store->Flush());
  }
  for (const LogMessage& m : log.Messages()) EXPECT_LT(m.text.size(), kLongestMessage) << m.text.substr(0, 200);
  store.reset();
  ProcessContext::Reset();
  return rejected;
}

/// A scratch folder in memory where there is one: thousands of saves are synced to disk otherwise.
class ScratchFolder {
 public:
  ScratchFolder() {
    const fs::path shm = "/dev/shm";
    std::error_code ec;
    const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
    _path = base / fmt::format("cornershop-mutation-{}", ::getpid());
    fs::remove_all(_path, ec);
    fs::create_directories(_path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  const fs::path& Path() const { return _path; }
  fs::path operator/(std::string_view name) const { return _path / name; }

 private:
  fs::path _path;
};

TEST(MutationTest, SaveFiles) {
  ScratchFolder scratch;
  const std::string save = GameSave(scratch / "base");
  const std::string entries = EntriesOf(save);
  test::Mutator mutator(kSeed);
  Quiet quiet;
  int rejected = 0;
  std::vector<std::string> forTheGame;
  for (int i = 0; i < kCasesPerClass; ++i) {
    SCOPED_TRACE(fmt::format("save case {} (seed {})", i, kSeed));
    // Half raw damage (the checksum catches it), half crafted with a correct checksum.
    const std::string bytes = i % 2 == 0 ? mutator.Mutate(save) : test::SignedSave(mutator.Mutate(entries));
    if (CheckSave(scratch.Path() / "case", bytes, i % 50 == 0)) {
      ++rejected;
      if (i % 2 == 1 && forTheGame.size() < static_cast<std::size_t>(kThroughTheGame)) forTheGame.push_back(bytes);
    }
    if (HasFatalFailure() || (HasFailure() && i > 0 && ::testing::Test::HasNonfatalFailure())) break;
  }
  EXPECT_GT(rejected, kCasesPerClass / 4);

  // The game itself starts on a bad save: it runs, exits 0, and the file is aside byte for byte.
  for (std::size_t i = 0; i < forTheGame.size(); ++i) {
    SCOPED_TRACE(fmt::format("save through the game {}", i));
    const fs::path dir = scratch / fmt::format("game-{}", i);
    fs::create_directories(dir / "save");
    test::WriteBytes(dir / "save" / "settings.json", forTheGame[i]);
    const test::GameResult run =
        test::RunGame({"--headless", "--seconds", "0.2", "--save-dir", (dir / "save").string()}, dir, 120);
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 2000);
    const auto aside = Aside(dir / "save");
    ASSERT_EQ(aside.size(), 1u) << run.err.substr(0, 2000);
    EXPECT_EQ(test::ReadBytes(aside[0]), forTheGame[i]);
  }
}

// ---- The assets ---------------------------------------------------------------------------

struct AssetClass {
  const char* name;
  void (*load)(AssetReader&);
};

const AssetClass kAssets[] = {
    {"LevelDesigner", [](AssetReader& r) { (void)LevelDesigner::FromAsset(r); }},
    {"AdsSdkSettings", [](AssetReader& r) { (void)Vela::FromAsset(r); }},
    {"AttributionSettings", [](AssetReader& r) { (void)Attribution::FromAsset(r); }},
};

TEST(MutationTest, Assets) {
  test::SettingsStoreTestFolder scratch;
  for (const AssetClass& asset : kAssets) {
    const std::string file = (AssetsDir() / (std::string(asset.name) + ".json")).string();
    const std::string original = ReadFile(file);
    test::Mutator mutator(kSeed);
    int rejected = 0;
    std::vector<std::string> forTheGame;
    for (int i = 0; i < kCasesPerClass; ++i) {
      SCOPED_TRACE(fmt::format("{} case {} (seed {})", asset.name, i, kSeed));
      const std::string text = mutator.Mutate(original);
      try {
        AssetReader reader = AssetReader::Parse(file, text);
        asset.load(reader);
        reader.Finish();
      } catch (const AssetError& e) {
        ++rejected;
        const std::string message = e.what();
        ASSERT_EQ(message.rfind(file + ": ", 0), 0u) << message.substr(0, 300);
        ASSERT_LT(message.size(), kLongestMessage) << message.substr(0, 300);
        if (forTheGame.size() < static_cast<std::size_t>(kThroughTheGame) && i % 7 == 0) forTheGame.push_back(text);
      }
    }
    EXPECT_GT(rejected, kCasesPerClass / 4) << asset.name;

    for (std::size_t i = 0; i < forTheGame.size(); ++i) {
      SCOPED_TRACE(fmt::format("{} through the game {}", asset.name, i));
      const fs::path dir = scratch / fmt::format("{}-{}", asset.name, i);
      fs::create_directories(dir / "assets");
      fs::copy(AssetsDir(), dir / "assets", fs::copy_options::recursive);
      test::WriteBytes(dir / "assets" / (std::string(asset.name) + ".json"), forTheGame[i]);
      const test::GameResult run =
          test::RunGame({"--headless", "--seconds", "0.2", "--save-dir", (dir / "save").string()}, dir, 120,
                        {"CORNERSHOP_ASSETS=" + (dir / "assets").string()});
      EXPECT_TRUE(run.status == 1 || run.status == 2) << "status " << run.status << " signal " << run.signal << "\n"
                                                      << run.err.substr(0, 2000);
      EXPECT_NE(run.err.find(std::string(asset.name) + ".json"), std::string::npos) << run.err.substr(0, 2000);
    }
  }
}

// ---- Input scripts ------------------------------------------------------------------------

TEST(MutationTest, Scripts) {
  test::SettingsStoreTestFolder scratch;
  const std::string original = ReadFile(AssetsDir() / ".." / "tests" / "e2e" / "back-yard-loop.txt");
  ASSERT_FALSE(original.empty());
  test::Mutator mutator(kSeed);
  int rejected = 0;
  std::vector<std::string> forTheGame;
  for (int i = 0; i < kCasesPerClass; ++i) {
    SCOPED_TRACE(fmt::format("script case {} (seed {})", i, kSeed));
    const std::string text = mutator.Mutate(original);
    try {
      (void)InputScript::Parse(text, "mutated.txt");
    } catch (const InputScript::Error& e) {
      ++rejected;
      const std::string message = e.what();
      ASSERT_EQ(message.rfind("mutated.txt:", 0), 0u) << message.substr(0, 300);
      ASSERT_LT(message.size(), kLongestMessage) << message.substr(0, 300);
      if (forTheGame.size() < static_cast<std::size_t>(kThroughTheGame) && i % 5 == 0) forTheGame.push_back(text);
    }
  }
  EXPECT_GT(rejected, kCasesPerClass / 4);

  for (std::size_t i = 0; i < forTheGame.size(); ++i) {
    SCOPED_TRACE(fmt::format("script through the game {}", i));
    const fs::path dir = scratch / fmt::format("script-{}", i);
    fs::create_directories(dir);
    test::WriteBytes(dir / "mutated.txt", forTheGame[i]);
    const test::GameResult run = test::RunGame({"--headless", "--seconds", "0.2", "--script",
                                                (dir / "mutated.txt").string(), "--save-dir", (dir / "save").string()},
                                               dir, 120);
    EXPECT_TRUE(run.status == 1 || run.status == 2) << "status " << run.status << " signal " << run.signal << "\n"
                                                    << run.err.substr(0, 2000);
    EXPECT_NE(run.err.find("mutated.txt:"), std::string::npos) << run.err.substr(0, 2000);
  }
}

// ---- The command line ---------------------------------------------------------------------

std::vector<std::string> SplitArgs(const std::string& text) {
  std::vector<std::string> args;
  std::string current;
  for (const char c : text) {
    if (c == '\x1f') {
      args.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  args.push_back(current);
  return args;
}

TEST(MutationTest, CommandLines) {
  test::SettingsStoreTestFolder scratch;
  const std::string original = std::string("--headless\x1f--seconds\x1f") + "2\x1f--time-scale\x1f" +
                               "4\x1f--save-dir\x1f/nonexistent/save\x1f--dump-state\x1f-\x1f--summary\x1f" +
                               "--width\x1f" + "640\x1f--height\x1f" + "480";
  test::Mutator mutator(kSeed);
  int rejected = 0;
  std::vector<std::vector<std::string>> forTheGame;
  for (int i = 0; i < kCasesPerClass; ++i) {
    SCOPED_TRACE(fmt::format("command line case {} (seed {})", i, kSeed));
    // Values keep their NUL-free form: a C command line cannot carry a NUL byte.
    std::string text = mutator.Mutate(original);
    std::erase(text, '\0');
    const std::vector<std::string> args = SplitArgs(text);
    const ParseResult parsed = ParseCommandLine(args);
    if (parsed.options) continue;
    ++rejected;
    ASSERT_FALSE(parsed.error.empty());
    if (forTheGame.size() < static_cast<std::size_t>(kThroughTheGame) && i % 3 == 0) forTheGame.push_back(args);
  }
  EXPECT_GT(rejected, kCasesPerClass / 10);

  for (std::size_t i = 0; i < forTheGame.size(); ++i) {
    SCOPED_TRACE(fmt::format("command line through the game {}", i));
    std::vector<std::string> args = forTheGame[i];
    const test::GameResult run = test::RunGame(args, scratch / fmt::format("cli-{}", i), 60);
    EXPECT_TRUE(run.status == 1 || run.status == 2) << "status " << run.status << " signal " << run.signal << "\n"
                                                    << run.err.substr(0, 2000);
    EXPECT_NE(run.err.find("cornershop"), std::string::npos) << run.err.substr(0, 2000);
  }
}

}  // namespace
}  // namespace cs
