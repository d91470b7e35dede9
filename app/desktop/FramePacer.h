// FramePacer: how long the desktop loop sleeps at the end of a frame.
//
// With vertical sync in effect the swap itself paces the frames and the pacer never sleeps —
// unless frames keep finishing in well under the target period (a virtual display such as Xvfb
// accepts a swap interval and then does not wait): after a few such frames in a row the target
// frame rate paces by sleeping, until a frame is slow again. Without vertical sync the pacer
// sleeps whatever is left of the target period. A target of 0 or less never sleeps.
// Pure arithmetic on seconds, so it is tested without a clock.
#pragma once

namespace cs {

class FramePacer {
 public:
  /// Frames in a row well under the target period that prove vertical sync does not hold.
  static constexpr int kFastFramesToDistrustVSync = 10;

  void SetTarget(int framesPerSecond, bool vsync);
  /// Called once per frame with the seconds the frame took so far (swap included); returns the
  /// seconds to sleep before the next frame starts.
  double SleepAfter(double frameSeconds);
  bool TrustsVSync() const { return _vsync && _fastFrames < kFastFramesToDistrustVSync; }

 private:
  double _period = 0;
  bool _vsync = false;
  int _fastFrames = 0;
};

}  // namespace cs
