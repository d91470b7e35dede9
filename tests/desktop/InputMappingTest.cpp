/*
 * Checks the desktop arithmetic between SDL and the game without opening a window: key codes to
 * game keys, mouse and touch coordinates to drawable pixels, the sleep that fills up a frame, and
 * the summary of recorded frame times. Inputs are plain numbers, so no test waits on a clock. The
 * pacer and the time recorder carry state from call to call, which makes the order of calls in
 * their tests matter.
 */
#include <gtest/gtest.h>

#include "app/desktop/FramePacer.h"
#include "app/desktop/FrameTimes.h"
#include "app/desktop/PointerMapping.h"
#include "app/desktop/SdlKeyMap.h"

namespace cs {
namespace {

TEST(SdlKeyMap, MapsTheGamesKeysAndDropsOthers) {
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_a, Key::A},
      {SDLK_z, Key::Z},
      {SDLK_c, Key::C},
      {SDLK_0, Key::Num0},
      {SDLK_9, Key::Num9},
      {SDLK_F1, Key::F1},
      {SDLK_F11, Key::F11},
      {SDLK_F12, Key::F12},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter},
      {SDLK_LEFT, Key::Left},
      {SDLK_DOWN, Key::Down},
      {SDLK_SPACE, Key::Space},
      {SDLK_F13, Key::None},
      {SDLK_LSHIFT, Key::None},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(KeyFromSdl(code), key) << SDL_GetKeyName(code);
}

TEST(PointerMapping, MouseAndTouchLandInDrawablePixelsFromTheBottomLeft) {
  const PointerMapping hiDpi{{640, 360}, {1280, 720}};
  // Scale is 1280 / 640 = 2 and a mouse position means the pixel's centre: x = 0.5 * 2 = 1, y =
  // 720 - 0.5 * 2 = 719.
  EXPECT_EQ(hiDpi.FromMouse(0, 0), glm::vec2(1, 719));
  EXPECT_EQ(hiDpi.FromMouse(639, 359), glm::vec2(1279, 1));
  EXPECT_EQ(hiDpi.FromTouch(0.25f, 0.25f), glm::vec2(320, 540));
  EXPECT_EQ(hiDpi.FromTouch(1.5f, -0.5f), glm::vec2(1280, 720));  // fingers sliding off the edge stay on it
  const PointerMapping plain{{800, 600}, {800, 600}};
  EXPECT_EQ(plain.FromMouse(100, 100), glm::vec2(100.5f, 499.5f));
}

TEST(FramePacer, SleepsTheRestOfThePeriodUnlessVSyncPaces) {
  FramePacer p;
  p.SetTarget(60, false);
  EXPECT_NEAR(p.SleepAfter(0.004), 1.0 / 60 - 0.004, 1e-9);
  EXPECT_EQ(p.SleepAfter(0.030), 0.0);
  p.SetTarget(0, false);
  EXPECT_EQ(p.SleepAfter(0.001), 0.0);

  p.SetTarget(60, true);
  EXPECT_EQ(p.SleepAfter(1.0 / 60), 0.0);
  // A swap that never waits: after a run of fast frames the target rate takes over...
  for (int i = 0; i + 1 < FramePacer::kFastFramesToDistrustVSync; ++i) EXPECT_EQ(p.SleepAfter(0.002), 0.0);
  // The loop stops one fast frame short of the limit, so this call is the one that tips it.
  EXPECT_NEAR(p.SleepAfter(0.002), 1.0 / 60 - 0.002, 1e-9);
  EXPECT_FALSE(p.TrustsVSync());
  // ...until a frame takes its full period again.
  EXPECT_EQ(p.SleepAfter(0.017), 0.0);
  EXPECT_TRUE(p.TrustsVSync());
}

TEST(FrameTimes, SummarisesRateAndPercentiles) {
  FrameTimes t;
  EXPECT_EQ(t.Summarise().frames, 0u);
  for (int i = 1; i <= 100; ++i) t.Record(i / 1000.0);  // 1..100 ms
  const FrameTimes::Summary s = t.Summarise();
  EXPECT_EQ(s.frames, 100u);
  EXPECT_NEAR(s.seconds, 5.05, 1e-9);
  // Frames over total time: 1 + 2 + ... + 100 ms = 5.05 s, about 19.8 fps, not the average of each
  // frame's own rate.
  EXPECT_NEAR(s.meanFps, 100 / 5.05, 1e-9);
  EXPECT_NEAR(s.p50Milliseconds, 50, 1e-9);
  EXPECT_NEAR(s.p99Milliseconds, 99, 1e-9);
}

}  // namespace
}  // namespace cs
