// AttributionSdk: starts the attribution SDK with the build's app token.
//
// The configuration is fixed: production environment, suppressible log level on, log level
// info, sending in the background on, and a log callback that does nothing. The token is
// handed to the SDK only; it is never logged.
#pragma once
#include <string>

namespace cs::Quillon::VelaAnalyticsIntegration {

class AttributionSdk {
 public:
  static void Initialize(const std::string& appToken);
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
