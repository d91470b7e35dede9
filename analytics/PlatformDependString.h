// PlatformDependString: a setting that differs per phone platform (an SDK's app token).
//
// Holds one value for each platform; Current() is the value of the platform this build targets:
// the iOS value in builds for Apple phones, the Android value in every other build (desktop and
// headless builds behave as the Android game).
#pragma once
#include <string>

namespace cs::Quillon::VelaAnalyticsIntegration {

class PlatformDependString {
 public:
  PlatformDependString() = default;
  PlatformDependString(std::string iosValue, std::string androidValue)
      : _iosValue(std::move(iosValue)), _androidValue(std::move(androidValue)) {}

  const std::string& IOSValue() const { return _iosValue; }
  const std::string& AndroidValue() const { return _androidValue; }
  const std::string& Current() const;

 private:
  std::string _iosValue;
  std::string _androidValue;
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
