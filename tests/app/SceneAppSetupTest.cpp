// What the game's scenes carry besides their content: the frame-rate setting, the camera mask, the
// stage initialiser and the analytics components; and the events one run writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/GameInfoManager.h"
#include "analytics/SimpleAnalyticsInitializer.h"
#include "analytics/VelaDebuggerForceDisabler.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "content/AppSetup.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/DisplaySettings.h"
#include "platform/scene/World.h"
#include "platform/sdk/RecordingSdks.h"
#include "presentation/CameraMasking.h"
#include "presentation/FPSSetting.h"
#include "presentation/StageInitializer.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// One scene to start in, with the analytics component it should carry. The scene's name also names
// the test.
struct SceneCase {
  const char* scene;
  bool simpleAnalytics;  ///< the start-up sequence (title) or the once-per-process game info (shop)
};

// Display settings, SDKs and the rest of the process state outlive a world, so they are reset on
// both sides of each case.
class SceneAppSetup : public ::testing::TestWithParam<SceneCase> {
 protected:
  void SetUp() override { ProcessContext::Reset(); }
  void TearDown() override { ProcessContext::Reset(); }
};

TEST_P(SceneAppSetup, CarriesTheAppComponentsWithTheirDefaultsAndItsAnalytics) {
  const SceneCase& c = GetParam();
  // Installed before the session is set up, so that calls made while the scene is being created
  // are recorded as well.
  RecordingSdks sdks = RecordingSdks::Install();
  // Pins the value before the scene exists, so the later comparison with targetVSync starts from a
  // known state.
  ASSERT_EQ(DisplaySettings::VSyncCount(), DisplaySettings::kDefaultVSyncCount);
  World world;
  GameSession::Options o;
  o.firstScene = c.scene;
  GameSession::Setup(world, std::move(o));
  world.Step(1.0f / 60.0f);

  const Node* setup = world.FindNode(AppSetup::kNodeName);
  ASSERT_NE(setup, nullptr);
  const FPSSetting* fps = setup->GetComponent<FPSSetting>();
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(DisplaySettings::VSyncCount(), fps->targetVSync) << "applied at creation";
  EXPECT_EQ(DisplaySettings::TargetFrameRate(), 60);
  const CameraMasking* masking = setup->GetComponent<CameraMasking>();
  ASSERT_NE(masking, nullptr);
  // As a signed integer -1 has every bit set, one for each layer.
  EXPECT_EQ(masking->mask, -1) << "every layer stays drawn";
  ASSERT_NE(setup->GetComponent<StageInitializer>(), nullptr);
  EXPECT_NE(setup->GetComponent<VelaDebuggerForceDisabler>(), nullptr);
  // The two analytics components exclude each other: the title has the initializer and no
  // GameInfoManager, the shop the reverse.
  EXPECT_EQ(setup->GetComponent<SimpleAnalyticsInitializer>() != nullptr, c.simpleAnalytics);
  EXPECT_EQ(setup->GetComponent<GameInfoManager>() != nullptr, !c.simpleAnalytics);

  // Both scenes report the game start; the title also reports a level start, and it has to come
  // second.
  std::vector<std::string> expected = {"publisher.GameStart"};
  if (c.simpleAnalytics) expected.push_back("publisher.LevelStart");
  std::vector<std::string> publisher;
  for (const std::string& call : sdks.Calls()) {
    // rfind with position 0 matches only at the start, so this is a prefix test. HideDebugger is
    // left out of the ordered list and only its presence is checked below.
    if (call.rfind("publisher.", 0) == 0 && call != "publisher.HideDebugger") publisher.push_back(call);
  }
  EXPECT_EQ(publisher, expected);
  EXPECT_NE(std::find(sdks.Calls().begin(), sdks.Calls().end(), "publisher.HideDebugger"), sdks.Calls().end());
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneAppSetup,
                         ::testing::Values(SceneCase{"Title", true}, SceneCase{"Shop", false}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.scene); });

TEST(AnalyticsRun, OneHeadlessRunWritesTheStartUpCallsAndOneGameStart) {
  ProcessContext::Reset();
  const fs::path dir = fs::temp_directory_path() / ("cornershop_analytics_run_" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<std::string> args = {"cornershop", "--headless", "--seconds", "1", "--save-dir", dir.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_EQ(RunFromCommandLine(static_cast<int>(argv.size()), argv.data()), 0);

  std::vector<std::string> startUp;
  int gameStarts = 0;
  std::ifstream in(dir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line);
    const std::string call = event.at("sdk").get<std::string>() + "." + event.at("call").get<std::string>();
    if (call == "publisher.GameStart") ++gameStarts;
    // Publisher and design events are left out, because the list is compared whole and should hold
    // only the start-up sequence.
    if (event.at("sdk") != "publisher" && call != "analytics.NewDesignEvent") startUp.push_back(call);
  }
  // The order matters as much as the contents: the ads key and user id are set before
  // ads.Initialize, and analytics starts last.
  EXPECT_EQ(startUp, (std::vector<std::string>{"social.Initialize", "social.ActivateApp", "ads.SetSdkKey",
                                               "ads.SetUserId", "ads.Initialize", "attribution.Start",
                                               "analytics.Initialize"}));
  // Counted over the whole file, so a second component reporting the start in the same run would
  // show up as 2.
  EXPECT_EQ(gameStarts, 1);
  fs::remove_all(dir);
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
