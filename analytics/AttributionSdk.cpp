/*
 * Fills a configuration with fixed values and the caller's app token, then passes it to the
 * attribution backend in a single Start call.
 */
#include "analytics/AttributionSdk.h"

#include "platform/sdk/Sdks.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

void AttributionSdk::Initialize(const std::string& appToken) {
  AttributionConfig config;
  config.appToken = appToken;
  config.environment = "production";
  config.allowSuppressLogLevel = true;
  config.logLevel = "info";
  config.sendInBackground = true;
  Sdks::Current().attribution->Start(config);
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
