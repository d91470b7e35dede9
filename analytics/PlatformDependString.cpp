/*
 * Picks the platform value at compile time; a macOS desktop build defines __APPLE__ but still
 * takes the Android value.
 */
#include "analytics/PlatformDependString.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace cs::Quillon::VelaAnalyticsIntegration {

const std::string& PlatformDependString::Current() const {
#if defined(__APPLE__) && TARGET_OS_IPHONE
  return _iosValue;
#else
  return _androidValue;
#endif
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
