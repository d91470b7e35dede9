// PacingPlot: the pacing report as a picture — money (blue) and cumulative income (green) over game
// time, with the milestones as vertical lines: first sale (orange), tutorial done (purple), first
// hire (red), every addition bought (black); every purchase is a grey tick on the time axis.
// Drawn into an RGB buffer with plain line drawing and written with stb_image_write.
#pragma once
#include <string>

namespace cs {

class PacingReport;

class PacingPlot {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  /// Writes the PNG; false when the file could not be written.
  static bool Write(const PacingReport& report, const std::string& file);
};

}  // namespace cs
