/*
 * Turns the report's samples and events into one PNG. Write first finds the largest time and
 * amount, from which X and Y map game seconds and money to pixels, then paints on a white Canvas:
 * grid, axes, purchase ticks, milestones, curves. Later strokes overwrite earlier ones, so the
 * order of these steps decides what stays visible.
 */
#include "app/PacingPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <stb_image_write.h>

#include "app/PacingReport.h"

namespace cs {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr int kLeft = 60, kRight = 20, kTop = 20, kBottom = 40;

class Canvas {
 public:
  Canvas(int w, int h) : _w(w), _h(h), _pixels(static_cast<std::size_t>(w * h * 3), 255) {}
  void Dot(int x, int y, Rgb c, int thick = 1) {
    for (int dy = 0; dy < thick; ++dy) {
      for (int dx = 0; dx < thick; ++dx) {
        // Centres the brush: with thick 2 the offsets are -1 and 0. Clipping is done per pixel, so
        // a stroke at the edge loses only its outside part.
        const int px = x + dx - thick / 2, py = y + dy - thick / 2;
        if (px < 0 || py < 0 || px >= _w || py >= _h) continue;
        std::uint8_t* p = &_pixels[static_cast<std::size_t>((py * _w + px) * 3)];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
      }
    }
  }
  /// Bresenham's line from (x0, y0) to (x1, y1).
  void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err tracks the drift from the ideal line. Both tests below may pass in one round, which
    // makes a diagonal step; equal end points paint one dot and stop.
    int err = dx + dy;
    for (;;) {
      Dot(x0, y0, c, thick);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  bool Save(const std::string& file) const {
    return stbi_write_png(file.c_str(), _w, _h, 3, _pixels.data(), _w * 3) != 0;
  }

 private:
  int _w, _h;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace

bool PacingPlot::Write(const PacingReport& report, const std::string& file) {
  Canvas c(kWidth, kHeight);
  const auto& samples = report.Samples();
  // Starting both maxima at 1 keeps X and Y from dividing by zero for an empty report or one
  // without money.
  double duration = 1.0;
  long long top = 1;
  for (const auto& s : samples) {
    duration = std::max(duration, s.time);
    top = std::max({top, s.money, s.income});
  }
  const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // The plot area is 1200 by 660 pixels: half the duration lands at x = 60 + 600 = 660, zero money
  // at y = 680 and the top amount at y = 20, as y grows downwards.
  const auto X = [&](double t) { return kLeft + static_cast<int>(std::lround(t / duration * plotW)); };
  const auto Y = [&](double v) { return kTop + plotH - static_cast<int>(std::lround(v / static_cast<double>(top) * plotH)); };

  // Grid: a line every 10 minutes of game time (every minute for runs under 20 minutes) and
  // every fifth of the money axis.
  const double step = duration > 1200 ? 600 : 60;
  for (double t = 0; t <= duration; t += step) c.Line(X(t), kTop, X(t), kTop + plotH, {225, 225, 225});
  for (int i = 1; i <= 5; ++i) c.Line(kLeft, Y(top * i / 5.0), kLeft + plotW, Y(top * i / 5.0), {225, 225, 225});
  c.Line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, {0, 0, 0});
  c.Line(kLeft, kTop, kLeft, kTop + plotH, {0, 0, 0});

  for (const auto& e : report.Events()) {
    if (e.kind == "sale") continue;
    c.Line(X(e.time), kTop + plotH, X(e.time), kTop + plotH + 10, {120, 120, 120}, 2);
  }
  const PacingReport::Milestones m = report.Summary();
  const std::pair<std::optional<double>, Rgb> marks[] = {{m.firstSale, {240, 140, 0}},
                                                         {m.tutorialDone, {140, 60, 200}},
                                                         {m.firstHire, {220, 30, 30}},
                                                         {m.allAdditions, {0, 0, 0}}};
  for (const auto& [t, colour] : marks) {
    if (t) c.Line(X(*t), kTop, X(*t), kTop + plotH, colour, 2);
  }
  // The first segment needs two samples. Money is drawn after income, so blue covers green where
  // they meet.
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const auto& a = samples[i - 1];
    const auto& b = samples[i];
    c.Line(X(a.time), Y(static_cast<double>(a.income)), X(b.time), Y(static_cast<double>(b.income)), {30, 160, 60}, 2);
    c.Line(X(a.time), Y(static_cast<double>(a.money)), X(b.time), Y(static_cast<double>(b.money)), {30, 80, 220}, 2);
  }
  return c.Save(file);
}

}  // namespace cs
