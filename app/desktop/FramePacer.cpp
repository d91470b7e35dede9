#include "app/desktop/FramePacer.h"

#include <algorithm>

namespace cs {

void FramePacer::SetTarget(int framesPerSecond, bool vsync) {
  _period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
  if (vsync != _vsync) _fastFrames = 0;
  _vsync = vsync;
}

double FramePacer::SleepAfter(double frameSeconds) {
  if (_period <= 0) return 0;
  if (_vsync) {
    // A real vertical sync at or below the target rate makes frames last about one period.
    if (frameSeconds < 0.75 * _period) {
      _fastFrames = std::min(_fastFrames + 1, kFastFramesToDistrustVSync);
    } else {
      _fastFrames = 0;
    }
    if (TrustsVSync()) return 0;
  }
  return std::max(_period - frameSeconds, 0.0);
}

}  // namespace cs
