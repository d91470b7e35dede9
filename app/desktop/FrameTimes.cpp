/*
 * Condenses the recorded frame durations into a total, a mean rate and two percentiles, sorting a
 * copy so that the recorded order stays as it was.
 */
#include "app/desktop/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cs {

namespace {
double Percentile(const std::vector<double>& sorted, double p) {
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  // With 10 frames, p = 99 gives rank ceil(9.9) = 10, the slowest frame. `sorted` must not be
  // empty.
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

FrameTimes::Summary FrameTimes::Summarise() const {
  Summary s;
  s.frames = _seconds.size();
  if (_seconds.empty()) return s;
  s.seconds = std::accumulate(_seconds.begin(), _seconds.end(), 0.0);
  s.meanFps = s.seconds > 0 ? static_cast<double>(s.frames) / s.seconds : 0;
  std::vector<double> sorted = _seconds;
  std::sort(sorted.begin(), sorted.end());
  s.p50Milliseconds = 1000.0 * Percentile(sorted, 50);
  s.p99Milliseconds = 1000.0 * Percentile(sorted, 99);
  return s;
}

}  // namespace cs
