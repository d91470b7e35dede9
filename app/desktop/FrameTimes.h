// FrameTimes: the frame durations of a render benchmark and their summary.
//
// Record() keeps every frame's seconds (reserve the expected count first); Summary() gives the
// mean frame rate over the recorded time and the 50th and 99th percentile frame times (nearest
// rank). Used by --bench-render.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace cs {

class FrameTimes {
 public:
  struct Summary {
    std::size_t frames = 0;
    double seconds = 0;  ///< total recorded time
    double meanFps = 0;
    double p50Milliseconds = 0;
    double p99Milliseconds = 0;
  };

  void Reserve(std::size_t frames) { _seconds.reserve(frames); }
  void Record(double seconds) { _seconds.push_back(seconds); }
  std::size_t Count() const { return _seconds.size(); }
  Summary Summarise() const;

 private:
  std::vector<double> _seconds;
};

}  // namespace cs
