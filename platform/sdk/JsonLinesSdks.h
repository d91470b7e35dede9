// JsonLinesSdks: the shipped implementations of the outside SDKs.
//
// None of them talks to a network: every call appends one JSON object on its own line to
// `analytics.jsonl` in the folder given to SetFolder (the runner passes its save folder), and
// nothing is written while no folder is set. Each line has "sdk" (which SDK), "call" (which
// operation), "unixTime" (wall-clock seconds) and the call's arguments.
//
// Secrets never reach the file or the log: the ads SDK key, the attribution app token and the
// ads user id are written as "sdkKeySet" / "appTokenSet" / "userIdSet" flags only.
//
// A folder that cannot be opened is warned about once (naming the path) and the events are
// dropped; analytics never stop the game. The folder and the open file are process-wide state
// in the process context. Main thread only.
//
// The device implementation does not write: it answers a random identifier made once per
// process (a version-4 UUID in text form, never the machine's own id) and the platform the
// program was built for.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/Sdks.h"

namespace cs {

class JsonLinesSdks {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Writes to `<folder>/analytics.jsonl` from now on (the folder is made if missing); an empty
  /// path stops writing.
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();

  /// Fills every empty member of `sdks` with its shipped implementation.
  static void FillMissing(Sdks& sdks);

  /// Appends {"sdk": sdk, "call": call, "unixTime": now, ...fields} as one line.
  static void Write(std::string_view sdk, std::string_view call, nlohmann::json fields);
  /// The same line without fields.
  static void Write(std::string_view sdk, std::string_view call);
  /// A float as the shortest JSON number that reads back to it (null for NaN and infinities).
  static nlohmann::json FloatNumber(float value);
};

class JsonLinesAnalyticsSdk final : public AnalyticsSdkBackend {
 public:
  void Initialize() override;
  void NewDesignEvent(const std::string& eventId, float value) override;
  /// No one is asked here; the listener hears "not determined" (0) at once.
  void RequestTrackingAuthorization(std::function<void(int outcome)> listener) override;
};

class JsonLinesPublisherAnalytics final : public PublisherAnalyticsBackend {
 public:
  void GameStart() override;
  void LevelStart(int level, int attempt, std::optional<int> score) override;
  void LevelComplete(int level, int attempt, std::optional<int> score,
                     const std::map<std::string, std::string>& additionalData) override;
  void LevelFail(int level, int attempt, std::optional<int> score) override;
  void LevelRestart(int level, int attempt, std::optional<int> score) override;
  void HideDebugger() override;
};

class JsonLinesAttribution final : public AttributionBackend {
 public:
  void Start(const AttributionConfig& config) override;
};

class JsonLinesAdsMediation final : public AdsMediationBackend {
 public:
  void SetSdkKey(const std::string& key) override;
  void SetUserId(const std::string& userId) override;
  void Initialize() override;
};

class JsonLinesSocial final : public SocialBackend {
 public:
  bool IsInitialized() const override { return _initialized; }
  /// Initialises at once and then runs the completion callback.
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override;

 private:
  bool _initialized = false;
};

class GeneratedDevice final : public DeviceBackend {
 public:
  GeneratedDevice();
  std::string UniqueIdentifier() const override { return _id; }
  std::string PlatformName() const override;

 private:
  std::string _id;
};

}  // namespace cs
