// AttributionSettings: the attribution SDK's app token per platform, a data asset.
//
// Read from assets/AttributionSettings.json (asset name AssetPath):
//   { "appToken": { "iosValue": "...", "androidValue": "..." } }
// Both tokens must be non-empty strings; the shipped file holds placeholders that the release
// build replaces. The token is a secret of the build: never log it.
//
// Get() loads on first use and then answers from the asset cache; after the cache was cleared it
// loads again. The reference stays valid until the asset cache is cleared.
#pragma once
#include "analytics/PlatformDependString.h"

namespace cs {
class AssetReader;
}

namespace cs::Quillon::VelaAnalyticsIntegration {

class AttributionSettings {
 public:
  static constexpr const char* AssetPath = "AttributionSettings";

  static const AttributionSettings& Get();
  static AttributionSettings FromAsset(AssetReader& reader);

  const PlatformDependString& AppToken() const { return _appToken; }

 private:
  PlatformDependString _appToken;
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
