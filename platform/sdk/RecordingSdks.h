// RecordingSdks: recording fakes of every outside SDK, for tests.
//
//   auto sdks = RecordingSdks::Install();   // after ProcessContext::Reset()
//   ... run the code under test ...
//   EXPECT_EQ(sdks.Calls(), (std::vector<std::string>{"social.Initialize", ...}));
//
// Every fake appends "<sdk>.<call>" to one shared, ordered call list (so a test can check the
// order across SDKs) and keeps the arguments of its calls in typed records. A few knobs script
// the answers: whether the social SDK completes its initialisation at once, the tracking-consent
// outcome (or none, to answer later with AnswerTracking), the device's identifier and platform,
// and publisher calls that throw. Header only; the fakes hold no secrets of their own and write
// nothing anywhere.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/Sdks.h"

namespace cs {

using SdkCallList = std::vector<std::string>;

class RecordingAnalyticsSdk final : public AnalyticsSdkBackend {
 public:
  struct DesignEvent {
    std::string eventId;
    float value;
    bool operator==(const DesignEvent&) const = default;
  };

  explicit RecordingAnalyticsSdk(std::shared_ptr<SdkCallList> calls) : _calls(std::move(calls)) {}

  int initializeCount = 0;
  std::vector<DesignEvent> designEvents;
  /// The answer RequestTrackingAuthorization gives at once; nullopt holds it for AnswerTracking.
  std::optional<int> trackingOutcome = 3;
  std::function<void(int)> pendingListener;

  void Initialize() override {
    _calls->push_back("analytics.Initialize");
    ++initializeCount;
  }
  void NewDesignEvent(const std::string& eventId, float value) override {
    _calls->push_back("analytics.NewDesignEvent");
    designEvents.push_back({eventId, value});
  }
  void RequestTrackingAuthorization(std::function<void(int outcome)> listener) override {
    _calls->push_back("analytics.RequestTrackingAuthorization");
    if (trackingOutcome) {
      listener(*trackingOutcome);
    } else {
      pendingListener = std::move(listener);
    }
  }
  /// Gives the held consent answer.
  void AnswerTracking(int outcome) {
    auto listener = std::move(pendingListener);
    pendingListener = nullptr;
    if (listener) listener(outcome);
  }

 private:
  std::shared_ptr<SdkCallList> _calls;
};

class RecordingPublisherAnalytics final : public PublisherAnalyticsBackend {
 public:
  struct LevelEvent {
    std::string call;  // "LevelStart", "LevelComplete", "LevelFail", "LevelRestart"
    int level;
    int attempt;
    std::optional<int> score;
    std::map<std::string, std::string> additionalData;
    bool operator==(const LevelEvent&) const = default;
  };

  explicit RecordingPublisherAnalytics(std::shared_ptr<SdkCallList> calls) : _calls(std::move(calls)) {}

  int gameStartCount = 0;
  int hideDebuggerCount = 0;
  std::vector<LevelEvent> levelEvents;
  /// Calls named here ("GameStart", "LevelStart", ...) throw std::runtime_error("<call> failed")
  /// after being recorded.
  std::set<std::string> failing;

  void GameStart() override {
    Record("GameStart");
    ++gameStartCount;
    ThrowIfFailing("GameStart");
  }
  void LevelStart(int level, int attempt, std::optional<int> score) override {
    Level("LevelStart", level, attempt, score, {});
  }
  void LevelComplete(int level, int attempt, std::optional<int> score,
                     const std::map<std::string, std::string>& additionalData) override {
    Level("LevelComplete", level, attempt, score, additionalData);
  }
  void LevelFail(int level, int attempt, std::optional<int> score) override { Level("LevelFail", level, attempt, score, {}); }
  void LevelRestart(int level, int attempt, std::optional<int> score) override {
    Level("LevelRestart", level, attempt, score, {});
  }
  void HideDebugger() override {
    Record("HideDebugger");
    ++hideDebuggerCount;
  }

 private:
  void Record(const std::string& call) { _calls->push_back("publisher." + call); }
  void ThrowIfFailing(const std::string& call) {
    if (failing.contains(call)) throw std::runtime_error(call + " failed");
  }
  void Level(const std::string& call, int level, int attempt, std::optional<int> score,
             const std::map<std::string, std::string>& data) {
    Record(call);
    levelEvents.push_back({call, level, attempt, score, data});
    ThrowIfFailing(call);
  }
  std::shared_ptr<SdkCallList> _calls;
};

class RecordingAttribution final : public AttributionBackend {
 public:
  explicit RecordingAttribution(std::shared_ptr<SdkCallList> calls) : _calls(std::move(calls)) {}
  std::vector<AttributionConfig> starts;
  void Start(const AttributionConfig& config) override {
    _calls->push_back("attribution.Start");
    starts.push_back(config);
  }

 private:
  std::shared_ptr<SdkCallList> _calls;
};

class RecordingAdsMediation final : public AdsMediationBackend {
 public:
  explicit RecordingAdsMediation(std::shared_ptr<SdkCallList> calls) : _calls(std::move(calls)) {}
  std::vector<std::string> sdkKeys;
  std::vector<std::string> userIds;
  int initializeCount = 0;
  void SetSdkKey(const std::string& key) override {
    _calls->push_back("ads.SetSdkKey");
    sdkKeys.push_back(key);
  }
  void SetUserId(const std::string& userId) override {
    _calls->push_back("ads.SetUserId");
    userIds.push_back(userId);
  }
  void Initialize() override {
    _calls->push_back("ads.Initialize");
    ++initializeCount;
  }

 private:
  std::shared_ptr<SdkCallList> _calls;
};

class RecordingSocial final : public SocialBackend {
 public:
  explicit RecordingSocial(std::shared_ptr<SdkCallList> calls) : _calls(std::move(calls)) {}
  bool initialized = false;
  /// When false, Initialize holds its completion callback until Complete().
  bool completesAtOnce = true;
  int activateCount = 0;
  std::function<void()> pendingCompletion;

  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void()> onInitialized) override {
    _calls->push_back("social.Initialize");
    if (completesAtOnce) {
      initialized = true;
      if (onInitialized) onInitialized();
    } else {
      pendingCompletion = std::move(onInitialized);
    }
  }
  /// Finishes a held initialisation, succeeding or not.
  void Complete(bool success = true) {
    initialized = success;
    auto done = std::move(pendingCompletion);
    pendingCompletion = nullptr;
    if (done) done();
  }
  void ActivateApp() override {
    _calls->push_back("social.ActivateApp");
    ++activateCount;
  }

 private:
  std::shared_ptr<SdkCallList> _calls;
};

class RecordingDevice final : public DeviceBackend {
 public:
  std::string uniqueIdentifier = "test-device-id";
  std::string platformName = "LinuxPlayer";
  mutable int identifierRequests = 0;
  std::string UniqueIdentifier() const override {
    ++identifierRequests;
    return uniqueIdentifier;
  }
  std::string PlatformName() const override { return platformName; }
};

/// One fake of each kind sharing a call list.
struct RecordingSdks {
  std::shared_ptr<SdkCallList> calls = std::make_shared<SdkCallList>();
  std::shared_ptr<RecordingAnalyticsSdk> analytics = std::make_shared<RecordingAnalyticsSdk>(calls);
  std::shared_ptr<RecordingPublisherAnalytics> publisher = std::make_shared<RecordingPublisherAnalytics>(calls);
  std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>(calls);
  std::shared_ptr<RecordingAdsMediation> ads = std::make_shared<RecordingAdsMediation>(calls);
  std::shared_ptr<RecordingSocial> social = std::make_shared<RecordingSocial>(calls);
  std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();

  /// Makes a fresh set and installs it as the process's SDKs.
  static RecordingSdks Install() {
    RecordingSdks fakes;
    Sdks::Install(Sdks{fakes.analytics, fakes.publisher, fakes.attribution, fakes.ads, fakes.social, fakes.device});
    return fakes;
  }
  const SdkCallList& Calls() const { return *calls; }
};

}  // namespace cs
