/*
 * Loads the ads SDK key through the asset cache; FromAsset fills a settings object from a reader
 * and reports an empty key against its field name.
 */
#include "analytics/AdsSdkSettings.h"

#include "platform/assets/Assets.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

const AdsSdkSettings& AdsSdkSettings::Get() { return Assets::Load<AdsSdkSettings>(AssetPath); }

AdsSdkSettings AdsSdkSettings::FromAsset(AssetReader& reader) {
  AdsSdkSettings settings;
  settings._sdkKey = reader.String("sdkKey");
  if (settings._sdkKey.empty()) reader.Fail("sdkKey", "must not be empty");
  return settings;
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
