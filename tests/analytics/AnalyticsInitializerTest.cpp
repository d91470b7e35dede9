/*
 * Checks the analytics start-up against recording SDKs that note the calls made to them: their
 * order, the settings passed, and what a second run or a second process does. Further tests drive
 * the social and analytics SDKs directly to hold back or repeat their answers. One test runs the
 * file-writing SDKs instead and searches their output and the log for secrets. The last one feeds
 * broken settings to the parsers and needs no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/AdsSdkSettings.h"
#include "analytics/AnalyticsInitializer.h"
#include "analytics/AnalyticsSdk.h"
#include "analytics/AttributionSettings.h"
#include "analytics/SocialSdk.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/context/ProcessContext.h"
#include "platform/log/LogCapture.h"
#include "platform/sdk/JsonLinesSdks.h"
#include "platform/sdk/RecordingSdks.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"

namespace cs {
namespace {

using namespace Quillon::VelaAnalyticsIntegration;

// Simulates one device across several processes. SetUp starts the first process, and a test calls
// StartProcess again to act as a restarted game.
class AnalyticsInitializerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartProcess(); }

  /// A new process on the same device: fresh registries, the same settings store.
  void StartProcess() {
    // The reset has to come first, so that the store and the recorders are installed into the new
    // process and not wiped with the old one.
    ProcessContext::Reset();
    Settings::Install(store);
    sdks = RecordingSdks::Install();
  }

  // Owned by the fixture and only reinstalled by StartProcess, so values written in one process
  // are still there in the next.
  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  RecordingSdks sdks;
};

TEST_F(AnalyticsInitializerTest, StartsEverySdkInOrderWithTheShippedSettings) {
  AnalyticsInitializer::Initialize();

  // The whole list is compared, so an extra, missing or swapped call fails the test.
  EXPECT_EQ(sdks.Calls(), (SdkCallList{"social.Initialize", "social.ActivateApp", "ads.SetSdkKey", "ads.SetUserId",
                                       "ads.Initialize", "attribution.Start", "analytics.Initialize"}));
  EXPECT_EQ(sdks.ads->sdkKeys, std::vector<std::string>{AdsSdkSettings::Get().SdkKey()});
  ASSERT_EQ(sdks.attribution->starts.size(), 1u);
  const AttributionConfig& config = sdks.attribution->starts[0];
  EXPECT_EQ(config.appToken, AttributionSettings::Get().AppToken().AndroidValue());
  EXPECT_EQ(config.environment, "production");
  EXPECT_TRUE(config.allowSuppressLogLevel);
  EXPECT_EQ(config.logLevel, "info");
  EXPECT_TRUE(config.sendInBackground);
  EXPECT_TRUE(AnalyticsSdk::Initialized()) << "off iOS the analytics SDK is up when start-up returns";
  EXPECT_TRUE(SocialSdk::Initialized());
}

TEST_F(AnalyticsInitializerTest, RunsOncePerProcess) {
  AnalyticsInitializer::Initialize();
  // Counting the calls after the first run lets the test notice any call the second run adds,
  // whichever SDK receives it.
  const std::size_t calls = sdks.Calls().size();
  AnalyticsInitializer::Initialize();
  EXPECT_EQ(sdks.Calls().size(), calls);
  EXPECT_TRUE(AnalyticsInitializer::HasRun());
}

TEST_F(AnalyticsInitializerTest, FirstStartStoresTheDeviceIdAndLaterStartsReuseIt) {
  sdks.device->uniqueIdentifier = "first-device-id";
  AnalyticsInitializer::Initialize();
  EXPECT_EQ(store->GetString(AnalyticsInitializer::AdsUserIdKey), "first-device-id");
  // The new id is flushed at once, in a single flush, so it does not depend on a later save to
  // survive.
  EXPECT_EQ(store->FlushCount(), 1u);
  EXPECT_FALSE(store->HasUnflushedChanges());
  EXPECT_EQ(sdks.ads->userIds, std::vector<std::string>{"first-device-id"});

  // Clearing the counters here, after the first start, makes the zero writes and flushes expected
  // below describe the second start alone.
  store->ResetCounts();
  StartProcess();
  // A different device id shows where the second start gets its value: "first-device-id" can now
  // come from the store only.
  sdks.device->uniqueIdentifier = "another-id";
  AnalyticsInitializer::Initialize();
  EXPECT_EQ(sdks.ads->userIds, std::vector<std::string>{"first-device-id"});
  EXPECT_EQ(sdks.device->identifierRequests, 0);
  EXPECT_EQ(store->WriteCount(), 0u);
  EXPECT_EQ(store->FlushCount(), 0u);
}

TEST_F(AnalyticsInitializerTest, SocialSdkActivatesOnlyOnceItIsUp) {
  // Already up: activate without initialising again.
  sdks.social->initialized = true;
  SocialSdk::Initialize();
  EXPECT_EQ(sdks.Calls(), SdkCallList{"social.ActivateApp"});

  // Completing later, successfully or not.
  for (const bool success : {true, false}) {
    StartProcess();
    // Keeps the initialisation pending until Complete is called, so the count can be checked as 0
    // in between.
    sdks.social->completesAtOnce = false;
    SocialSdk::Initialize();
    EXPECT_EQ(sdks.social->activateCount, 0);
    sdks.social->Complete(success);
    EXPECT_EQ(sdks.social->activateCount, success ? 1 : 0) << "success " << success;
  }
}

TEST_F(AnalyticsInitializerTest, OnIOSTheAnalyticsSdkStartsAfterAnyConsentAnswer) {
  // The last value lies outside the run 0 to 3 and stands for an answer the code does not know; it
  // must start the SDK like the others.
  for (const int outcome : {0, 1, 2, 3, 42}) {
    StartProcess();
    sdks.device->platformName = "IPhonePlayer";
    // With no outcome set the request stays unanswered, which leaves time for the second
    // Initialize call below.
    sdks.analytics->trackingOutcome.reset();
    AnalyticsSdk::Initialize();
    AnalyticsSdk::Initialize();  // still waiting: not asked twice
    EXPECT_FALSE(AnalyticsSdk::Initialized());
    EXPECT_EQ(sdks.analytics->initializeCount, 0);
    // A copy is taken before the answer is given, so the same listener can be called by hand a
    // second time afterwards.
    auto listener = sdks.analytics->pendingListener;
    sdks.analytics->AnswerTracking(outcome);
    listener(outcome);  // an SDK that answers twice starts the analytics SDK once
    EXPECT_TRUE(AnalyticsSdk::Initialized()) << "outcome " << outcome;
    EXPECT_EQ(sdks.analytics->initializeCount, 1) << "outcome " << outcome;
    // Two Initialize calls and two answers still leave exactly one request and one start, in that
    // order.
    EXPECT_EQ(sdks.Calls(), (SdkCallList{"analytics.RequestTrackingAuthorization", "analytics.Initialize"}));
  }
}

TEST_F(AnalyticsInitializerTest, SecretsReachNeitherTheLogNorTheEventFile) {
  // The process id in the name keeps test runs that overlap in time out of each other's folder;
  // the removal below clears what an earlier run with the same id left.
  const auto folder = std::filesystem::temp_directory_path() / ("cs_analytics_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // StartProcess is not used here because it would install the recorders, and this test needs the
  // SDKs that write the event file.
  ProcessContext::Reset();
  Settings::Install(store);
  JsonLinesSdks::SetFolder(folder);  // the shipped SDKs, as the game runs them
  LogCapture log;
  AnalyticsInitializer::Initialize();
  const std::string userId = store->GetString(AnalyticsInitializer::AdsUserIdKey);
  // The id must exist before the search below means anything: std::string::find reports an empty
  // string at position 0 of every text.
  ASSERT_FALSE(userId.empty());

  std::ifstream in(folder / JsonLinesSdks::kFileName);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> secrets = {AdsSdkSettings::Get().SdkKey(), AttributionSettings::Get().AppToken().Current(),
                                            userId};
  for (const std::string& secret : secrets) {
    EXPECT_EQ(text.str().find(secret), std::string::npos) << "event file holds " << secret;
    EXPECT_FALSE(log.Contains(secret)) << "log holds " << secret;
  }
  // These two flags prove that the event file was written and read, so the secrets were not absent
  // merely because the text was empty. They record that a value was set, not the value.
  EXPECT_NE(text.str().find("\"sdkKeySet\":true"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"appTokenSet\":true"), std::string::npos) << text.str();
  std::filesystem::remove_all(folder);
}

// Each case names the field its error must mention, quotes included, with nested fields as a
// dotted path. For example, an appToken object with only iosValue goes to the attribution parser
// and must be rejected with "appToken.androidValue" in the message.
TEST(AnalyticsSettingsAssetTest, EmptyOrMissingValuesAreRejectedNamingTheField) {
  struct Case {
    const char* text;
    const char* field;
    bool attribution;
  };
  const std::vector<Case> cases = {
      {R"({"sdkKey": ""})", "\"sdkKey\"", false},
      {R"({"sdkKey": 7})", "\"sdkKey\"", false},
      {R"({})", "\"sdkKey\"", false},
      {R"({"appToken": {"iosValue": "a", "androidValue": ""}})", "\"appToken.androidValue\"", true},
      {R"({"appToken": {"iosValue": "a"}})", "\"appToken.androidValue\"", true},
      {R"({"appToken": "a"})", "\"appToken\"", true},
  };
  for (const Case& c : cases) {
    AssetReader reader = AssetReader::Parse("assets/Test.json", c.text);
    try {
      if (c.attribution) {
        (void)AttributionSettings::FromAsset(reader);
      } else {
        (void)AdsSdkSettings::FromAsset(reader);
      }
      // Finish stays inside the try block, so an error it raises counts as a rejection too.
      // Getting past it means the text was accepted, which is reported as a failure.
      reader.Finish();
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cs
