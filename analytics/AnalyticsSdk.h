// AnalyticsSdk: starts the analytics SDK (the one that takes the design events).
//
// On iOS the SDK starts only after the tracking-consent question has been answered (whatever
// the answer); on every other platform Initialize() starts it at once, so Initialized() is true
// when it returns. Initialize() does nothing once the SDK is up, and does not ask the consent
// question a second time while an answer is pending. Initialized() turns true only after the
// SDK's own initialisation returned.
//
// The flag and the consent listener are process-wide state kept in the process context.
#pragma once

namespace cs::Quillon::VelaAnalyticsIntegration {

class AnalyticsConsentListener;

class AnalyticsSdk {
 public:
  static bool Initialized();
  static void Initialize();

 private:
  static void InitializeInternal();
  static AnalyticsConsentListener& Listener();
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
