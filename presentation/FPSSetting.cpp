/*
 * Copies the component's two pacing values into the shared display settings.
 */
#include "presentation/FPSSetting.h"

#include "platform/graphics/DisplaySettings.h"

namespace cs {

void FPSSetting::Awake() {
  DisplaySettings::SetVSyncCount(targetVSync);
  DisplaySettings::SetTargetFrameRate(targetFPS);
}

}  // namespace cs
