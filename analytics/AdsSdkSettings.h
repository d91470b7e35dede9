// AdsSdkSettings: the ads-mediation SDK key, a data asset.
//
// Read from assets/AdsSdkSettings.json (asset name AssetPath): { "sdkKey": "..." }, a non-empty
// string; the shipped file holds a placeholder that the release build replaces. The key is a
// secret of the build: never log it.
//
// Get() loads on first use and then answers from the asset cache; after the cache was cleared it
// loads again. The reference stays valid until the asset cache is cleared.
#pragma once
#include <string>

namespace cs {
class AssetReader;
}

namespace cs::Quillon::VelaAnalyticsIntegration {

class AdsSdkSettings {
 public:
  static constexpr const char* AssetPath = "AdsSdkSettings";

  static const AdsSdkSettings& Get();
  static AdsSdkSettings FromAsset(AssetReader& reader);

  const std::string& SdkKey() const { return _sdkKey; }

 private:
  std::string _sdkKey;
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
