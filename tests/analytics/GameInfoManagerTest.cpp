/*
 * Checks the level and game-start events sent to the publisher SDK, using a recorder in its place
 * and a small scene that holds the saved level and money. The first tests cover GameInfoManager,
 * which reads those values through the data store and raises the level on success. The last two
 * cover SimpleAnalyticsInitializer, which sends a fixed sequence on world time and needs no data
 * store, so they step the world by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "analytics/GameInfoManager.h"
#include "analytics/SimpleAnalyticsInitializer.h"
#include "analytics/VelaDebuggerForceDisabler.h"
#include "platform/context/ProcessContext.h"
#include "platform/log/LogCapture.h"
#include "platform/scene/World.h"
#include "platform/sdk/RecordingSdks.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"
#include "progression/SaveManager.h"

namespace cs {
namespace {

using LevelEvent = RecordingPublisherAnalytics::LevelEvent;

// Gives each test a new process context, an empty settings store, recorders and a world. The data
// store is left to the tests, because one of them needs it to be absent.
class GameInfoManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessContext::Reset();
    Settings::Install(store);
    sdks = RecordingSdks::Install();
  }

  /// A scene with the level-value manager and the data store, as the shop has them.
  DataStore& BuildDataStore() {
    Node& root = world.NewNode("Progress");
    auto& manager = root.AddComponent<LevelValueManager>();
    auto& level = world.NewNode("Level", &root).AddComponent<LevelValue>();
    level.sampleName = "CurrentLevel";
    auto& money = world.NewNode("Money", &root).AddComponent<LevelValue>();
    money.sampleName = "CurrentMoney";
    // The order agrees with the ids expected in the log text further down: CurrentLevel_id0 and
    // CurrentMoney_id1.
    manager.levelValues = {&level, &money};
    auto& dataStore = root.AddComponent<DataStore>();
    dataStore.currentLevel = &level;
    dataStore.currentMoney = &money;
    // The tree is handed to the world last, once the values, the manager and the data store refer
    // to each other.
    world.Spawn(root);
    return dataStore;
  }

  GameInfoManager& AddGameInfo() { return world.CreateNode("GameInfo").AddComponent<GameInfoManager>(); }

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  RecordingSdks sdks;
  World world;
};

TEST_F(GameInfoManagerTest, GameStartIsSentOncePerProcess) {
  BuildDataStore();
  AddGameInfo();
  // A second component in the same process must not send the event again; the count below stays at
  // 1.
  AddGameInfo();
  EXPECT_EQ(sdks.publisher->gameStartCount, 1);
  EXPECT_TRUE(GameInfoManager::oneFlag());
}

TEST_F(GameInfoManagerTest, LevelEventsReportTheShownLevelAttemptZeroAndTheMoney) {
  DataStore& data = BuildDataStore();
  data.currentMoney->SetValue(250);
  GameInfoManager& info = AddGameInfo();

  // The event carries the stored level plus one. The stored level is 0 here, so it reports 1, and
  // only then is the stored level raised to 1; the three events that follow therefore report 2.
  info.Success();
  EXPECT_EQ(data.currentLevel->Value(), 1);
  EXPECT_EQ(store->GetInt(data.currentLevel->SampleName()), 1) << "the new level is saved";
  info.LevelStart();
  info.LevelFailed();
  info.LevelRestart();

  ASSERT_EQ(sdks.publisher->levelEvents.size(), 4u);
  const LevelEvent& complete = sdks.publisher->levelEvents[0];
  EXPECT_EQ(complete.call, "LevelComplete");
  EXPECT_EQ(complete.level, 1);
  EXPECT_EQ(complete.attempt, 0);
  EXPECT_EQ(complete.score, 250);
  ASSERT_EQ(complete.additionalData.size(), 1u);
  EXPECT_NE(complete.additionalData.begin()->first.find("CurrentMoney_id1:\t250"), std::string::npos)
      << "keyed by the saved values' log text, built before the level went up";
  EXPECT_NE(complete.additionalData.begin()->first.find("CurrentLevel_id0:\t0"), std::string::npos);
  EXPECT_EQ(complete.additionalData.begin()->second, "Progress");

  // LevelStart carries no score, while the fail and restart events carry the money, 250. Extra
  // data goes with the completion only.
  EXPECT_EQ(sdks.publisher->levelEvents[1], (LevelEvent{"LevelStart", 2, 0, std::nullopt, {}}));
  EXPECT_EQ(sdks.publisher->levelEvents[2], (LevelEvent{"LevelFail", 2, 0, 250, {}}));
  EXPECT_EQ(sdks.publisher->levelEvents[3], (LevelEvent{"LevelRestart", 2, 0, 250, {}}));
}

TEST_F(GameInfoManagerTest, TheTopLevelDoesNotOverflow) {
  DataStore& data = BuildDataStore();
  // At the largest int both the plus one for the shown level and the raise on success would
  // overflow, so both must stay at this value.
  data.currentLevel->SetValue(std::numeric_limits<int>::max());
  GameInfoManager& info = AddGameInfo();
  info.Success();
  EXPECT_EQ(sdks.publisher->levelEvents.at(0).level, std::numeric_limits<int>::max());
  EXPECT_EQ(data.currentLevel->Value(), std::numeric_limits<int>::max());
}

TEST_F(GameInfoManagerTest, LevelEventsWithoutADataStoreFailLoudlyAndSendNothing) {
  // No data store was built, so the calls throw; the empty event list shows that nothing was sent
  // before the throw.
  GameInfoManager& info = AddGameInfo();
  EXPECT_THROW(info.Success(), std::logic_error);
  EXPECT_THROW(info.LevelStart(), std::logic_error);
  EXPECT_TRUE(sdks.publisher->levelEvents.empty());
}

TEST_F(GameInfoManagerTest, SimpleInitializerSendsItsSequenceAndLogsFailuresWithoutStopping) {
  // The recorder still notes a call that it makes fail, which is why the failing calls can be
  // checked by order and content below.
  sdks.publisher->failing = {"GameStart", "LevelStart", "LevelComplete"};
  LogCapture log;
  world.CreateNode("Analytics").AddComponent<SimpleAnalyticsInitializer>();
  world.Step(0.1f);
  // LevelStart is attempted although GameStart has just thrown, so each failure is caught and
  // logged separately.
  EXPECT_EQ(sdks.Calls(), (SdkCallList{"publisher.GameStart", "publisher.LevelStart"}));
  EXPECT_TRUE(log.Contains(spdlog::level::err, "[SimpleAnalyticsInitializer] Exception:GameStart failed"));
  EXPECT_TRUE(log.Contains(spdlog::level::err, "[SendPhase1ProgressEvent] Exception:LevelStart failed"));
  EXPECT_EQ(sdks.publisher->levelEvents.at(0), (LevelEvent{"LevelStart", 1, 1, std::nullopt, {}}));

  // Brings the time stepped to 0.1 + 9.8 = 9.9 s, with no completion yet. The next 0.2 s makes it
  // 10.1 s, so the event has to fall between the two.
  world.Advance(9.8f);
  EXPECT_EQ(sdks.publisher->levelEvents.size(), 1u);
  world.Advance(0.2f);
  ASSERT_EQ(sdks.publisher->levelEvents.size(), 2u);
  EXPECT_EQ(sdks.publisher->levelEvents[1], (LevelEvent{"LevelComplete", 1, 1, std::nullopt, {}}));
  EXPECT_TRUE(log.Contains(spdlog::level::err, "[SendComplete] Exception:LevelComplete failed"));
}

TEST_F(GameInfoManagerTest, SimpleInitializerSendsNoCompletionAfterItIsGone) {
  Node& node = world.CreateNode("Analytics");
  node.AddComponent<SimpleAnalyticsInitializer>();
  node.AddComponent<VelaDebuggerForceDisabler>();
  world.Step(0.1f);
  EXPECT_EQ(sdks.publisher->hideDebuggerCount, 1);
  node.Destroy();
  // Together with the first step this is 11.1 s, well past the point where the test above sees the
  // completion. The single event left is the LevelStart sent before the node was destroyed.
  world.Advance(11.0f);
  EXPECT_EQ(sdks.publisher->levelEvents.size(), 1u);
}

}  // namespace
}  // namespace cs
