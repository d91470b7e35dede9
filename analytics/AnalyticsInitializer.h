// AnalyticsInitializer: the start-up of the outside SDKs, once per process.
//
// The application calls Initialize() once when it starts, before any scene; later calls in the
// same process do nothing. In this order it starts the social SDK, the ads-mediation SDK (SDK
// key from AdsSdkSettings; the ads user id stored under AdsUserIdKey, made from the device's
// identifier and flushed to the settings store on the first start and reused on every later
// start), the attribution SDK (app token from AttributionSettings) and the analytics SDK.
//
// A settings asset that is missing or malformed raises its AssetError from here, at start.
// Secrets (the SDK key, the app token, the user id) go to the SDKs only, never to the log.
#pragma once

namespace cs::Quillon::VelaAnalyticsIntegration {

class AnalyticsInitializer {
 public:
  /// Settings-store key of the ads user id.
  static constexpr const char* AdsUserIdKey = "AdsUserId";

  static void Initialize();
  /// Whether Initialize() has run in this process.
  static bool HasRun();

 private:
  static void InitializeAds();
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
