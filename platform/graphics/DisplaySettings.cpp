/*
 * Keeps both pacing values in one slot of the current process context, looked up anew on each
 * call, so a reset context yields the defaults.
 */
#include "platform/graphics/DisplaySettings.h"

#include <algorithm>

#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
struct DisplayState {
  int vSyncCount = DisplaySettings::kDefaultVSyncCount;
  int targetFrameRate = DisplaySettings::kDefaultTargetFrameRate;
};
DisplayState& State() { return ProcessContext::Current().Get<DisplayState>(); }
}  // namespace

int DisplaySettings::VSyncCount() { return State().vSyncCount; }
// Out-of-range counts go to the nearer limit: -1 becomes 0, 9 becomes 4.
void DisplaySettings::SetVSyncCount(int count) { State().vSyncCount = std::clamp(count, 0, 4); }
int DisplaySettings::TargetFrameRate() { return State().targetFrameRate; }
void DisplaySettings::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

}  // namespace cs
