// SocialSdk: starts the social SDK and reports the app as activated.
//
// When the SDK is already up the app is activated at once; otherwise the SDK is initialised and
// the app activated once the SDK reports itself initialised (an initialisation that ends without
// the SDK being up activates nothing).
#pragma once

namespace cs::Quillon::VelaAnalyticsIntegration {

class SocialSdk {
 public:
  static bool Initialized();
  static void Initialize();
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
