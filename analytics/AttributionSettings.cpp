/*
 * Reads one app token per phone platform from a nested asset object and keeps the pair; the choice
 * between them is left to PlatformDependString.
 */
#include "analytics/AttributionSettings.h"

#include "platform/assets/Assets.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

namespace {
std::string Token(AssetReader& tokens, const char* field) {
  std::string value = tokens.String(field);
  if (value.empty()) tokens.Fail(field, "must not be empty");
  return value;
}
}  // namespace

const AttributionSettings& AttributionSettings::Get() { return Assets::Load<AttributionSettings>(AssetPath); }

AttributionSettings AttributionSettings::FromAsset(AssetReader& reader) {
  AssetReader tokens = reader.Object("appToken");
  AttributionSettings settings;
  // Both tokens are checked whatever the build targets, so an empty Android token is reported in
  // an iOS build too.
  std::string ios = Token(tokens, "iosValue");
  std::string android = Token(tokens, "androidValue");
  settings._appToken = PlatformDependString(std::move(ios), std::move(android));
  return settings;
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
