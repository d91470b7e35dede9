// DisplaySettings: how the window paces its frames, as the game asks for it.
//
// The game sets these (the frame-rate setting at scene start); the desktop loop reads them every
// frame and applies a change at once. VSyncCount is the number of display refreshes per frame:
// 0 presents as soon as a frame is done, 1 waits for the next refresh. TargetFrameRate caps the
// frame rate by sleeping the rest of each frame when vertical sync is off or does not hold (a
// virtual display that never waits); 0 or less means no cap. The values live in the process
// context, so a test starts from the defaults after ProcessContext::Reset().
#pragma once

namespace cs {

class DisplaySettings {
 public:
  static constexpr int kDefaultVSyncCount = 1;
  static constexpr int kDefaultTargetFrameRate = 60;

  static int VSyncCount();
  static void SetVSyncCount(int count);  ///< clamped to 0..4
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace cs
