/*
 * Compares the run's real clock with a due time that grows by one frame on each paced call.
 */
#include "app/HeadlessPacer.h"

namespace cs {

double HeadlessPacer::SleepBeforeFrame(double elapsedSeconds) {
  if (!_paced) return 0;
  if (elapsedSeconds - _due > kMaxLagSeconds) _due = elapsedSeconds;  // forget what is lost
  const double sleep = _due > elapsedSeconds ? _due - elapsedSeconds : 0.0;
  _due += _frameSeconds;
  return sleep;
}

}  // namespace cs
