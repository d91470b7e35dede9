// Outside SDKs, as the game reaches them: one small interface per kind, and the process-wide set
// of implementations in use.
//
// The shipped implementations (JsonLinesSdks) append one JSON line per call to `analytics.jsonl`
// in the save folder and never open a network connection. Tests install recording fakes with
// Sdks::Install. SDK keys and tokens pass through these calls; implementations never log them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cs {

/// The analytics SDK: design events and a tracking-consent request.
class AnalyticsSdkBackend {
 public:
  virtual ~AnalyticsSdkBackend() = default;
  virtual void Initialize() = 0;
  virtual void NewDesignEvent(const std::string& eventId, float value) = 0;
  /// Asks the user for tracking consent; the listener hears the outcome once (0 not determined,
  /// 1 restricted, 2 denied, 3 authorised).
  virtual void RequestTrackingAuthorization(std::function<void(int outcome)> listener) = 0;
};

/// The publisher's analytics SDK: game start and level events.
class PublisherAnalyticsBackend {
 public:
  virtual ~PublisherAnalyticsBackend() = default;
  virtual void GameStart() = 0;
  virtual void LevelStart(int level, int attempt, std::optional<int> score) = 0;
  virtual void LevelComplete(int level, int attempt, std::optional<int> score,
                             const std::map<std::string, std::string>& additionalData) = 0;
  virtual void LevelFail(int level, int attempt, std::optional<int> score) = 0;
  virtual void LevelRestart(int level, int attempt, std::optional<int> score) = 0;
  virtual void HideDebugger() = 0;
};

struct AttributionConfig {
  std::string appToken;
  std::string environment = "production";
  bool allowSuppressLogLevel = true;
  std::string logLevel = "info";
  bool sendInBackground = true;
};

/// The attribution SDK.
class AttributionBackend {
 public:
  virtual ~AttributionBackend() = default;
  virtual void Start(const AttributionConfig& config) = 0;
};

/// The ads-mediation SDK.
class AdsMediationBackend {
 public:
  virtual ~AdsMediationBackend() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void Initialize() = 0;
};

/// The social SDK.
class SocialBackend {
 public:
  virtual ~SocialBackend() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;
};

/// The device: its unique identifier and the platform name ("Android", "IPhonePlayer", "LinuxPlayer").
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual std::string UniqueIdentifier() const = 0;
  virtual std::string PlatformName() const = 0;
};

/// The set of SDK implementations of this process (kept in the process context).
struct Sdks {
  std::shared_ptr<AnalyticsSdkBackend> analytics;
  std::shared_ptr<PublisherAnalyticsBackend> publisher;
  std::shared_ptr<AttributionBackend> attribution;
  std::shared_ptr<AdsMediationBackend> ads;
  std::shared_ptr<SocialBackend> social;
  std::shared_ptr<DeviceBackend> device;

  /// The current set; every missing member is filled with the shipped JSON-lines implementation
  /// (writing to the folder set with JsonLinesSdks::SetFolder, or nowhere until one is set).
  static Sdks& Current();
  static void Install(Sdks sdks);
};

}  // namespace cs
