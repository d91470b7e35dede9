// HeadlessPacer: keeps a headless run at the pace the command line asked for.
//
// A headless frame stands for `frameSeconds` of real time (1/60 s), scaled into game time by the
// world's time scale. Paced, frame n may start no earlier than n * frameSeconds after the run
// began, so `--time-scale X` plays X game seconds per real second; a run that falls behind (a slow
// machine) catches up without sleeping, and one that falls more than kMaxLagSeconds behind stops
// trying to win that time back. Unpaced (`--time-scale max`, or no --time-scale at all), it never
// sleeps. Pure arithmetic on seconds, so it is tested without a clock.
#pragma once

namespace cs {

class HeadlessPacer {
 public:
  static constexpr double kMaxLagSeconds = 0.25;

  HeadlessPacer(double frameSeconds, bool paced) : _frameSeconds(frameSeconds), _paced(paced) {}

  /// Seconds to sleep before the next frame, given the real seconds since the run began; call
  /// once per frame, before stepping it.
  double SleepBeforeFrame(double elapsedSeconds);
  bool IsPaced() const { return _paced; }

 private:
  double _frameSeconds;
  bool _paced;
  double _due = 0;  ///< when the next frame is due, in real seconds since the start
};

}  // namespace cs
