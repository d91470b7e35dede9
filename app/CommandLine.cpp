/*
 * Turns the argument list into checked options and starts the matching run. ParseCommandLine works
 * in two passes: a loop that reads each flag and checks its own range, then a series of checks on
 * combinations, which can only be judged once every flag is known. The first problem found ends
 * the parse with an error text. RunFromCommandLine turns that result into an exit status, the help
 * text, a window or a headless run.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

#include "app/CommandLineHelpText.h"
#include "app/HeadlessRunner.h"
#include "content/ShopVersion.h"
#include "platform/json/JsonText.h"

namespace cs {

namespace {

// The whole text must be the number: "10s" stops before the s and is refused. from_chars also
// accepts "inf" and "nan", which isfinite turns away. The out value may have been written even
// when the result is false, so callers must test the result first.
bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "12.5" stops at the dot and is refused, as is a number too large for long long.
bool ParseWhole(const std::string& text, long long& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

/// An argument as an error message quotes it: cut short and escaped, since it may be anything.
std::string Quote(const std::string& arg) { return JsonText::Excerpt(arg); }

/// The frames a run of `seconds` game seconds takes at `scale` game seconds per 1/60 s frame.
double FramesFor(double seconds, float scale, float frameStep) {
  // Ten seconds at scale 1 and a step of 1/60 take 600 frames. A million seconds take 6e7 frames
  // at scale 1, within kMaxFrames, but 1.2e8 at scale 0.5, which is refused.
  return seconds / (static_cast<double>(frameStep) * static_cast<double>(scale));
}

}  // namespace

std::string CommandLineHelp() {
  return fmt::format("Corner Shop {}\nusage: cornershop [options]\n{}", ShopContentVersion(), kCommandLineOptionsText);
}

// Flags may come in any order, and a repeated flag overrides its earlier value. --help does not
// end the loop, so a bad argument beside it is still an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  using O = CommandLineOptions;
  constexpr double kMaxSeconds = O::kMaxSeconds, kMaxBenchSeconds = O::kMaxBenchSeconds, kMaxFrames = O::kMaxFrames;
  constexpr float kMinTimeScale = O::kMinTimeScale, kMaxTimeScale = O::kMaxTimeScale;
  CommandLineOptions o;
  bool atGiven = false;
  // A failure is marked by the empty options, which is what the caller tests.
  auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves the loop past it, so it is not read again as a flag.
    // Whatever follows is taken as the value, so "--seconds -1" reaches the range check and gets
    // its message.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      double d = 0;
      if (!value(v)) return fail("--seconds needs a number of game seconds");
      if (!ParseNumber(v, d) || d < 0 || d > kMaxSeconds) {
        return fail(fmt::format("--seconds: {} is not a number of seconds from 0 to {:g}", Quote(v), kMaxSeconds));
      }
      o.seconds = d;
    } else if (a == "--time-scale") {
      if (!value(v)) return fail("--time-scale needs a number or max");
      // Set for max as well; HeadlessPaced() needs both flags to tell a requested pace from a
      // flat-out run.
      o.timeScaleGiven = true;
      if (v == "max") {
        o.timeScaleMax = true;
        continue;
      }
      // Undoes an earlier max, so that in "--time-scale max --time-scale 2" the last one counts.
      o.timeScaleMax = false;
      double d = 0;
      // Checked as the float the world uses: 1e-46 is a positive double but 0 as a float.
      const float f = ParseNumber(v, d) ? static_cast<float>(d) : 0.0f;
      if (!ParseNumber(v, d) || !(f >= kMinTimeScale && f <= kMaxTimeScale)) {
        return fail(fmt::format("--time-scale: {} is not max or a number from {:g} to {:g}", Quote(v), kMinTimeScale,
                                kMaxTimeScale));
      }
      o.timeScale = f;
    } else if (a == "--save-dir") {
      // An empty folder is refused because an empty saveDir already means the default save folder.
      if (!value(o.saveDir) || o.saveDir.empty()) return fail("--save-dir needs a folder");
    } else if (a == "--dump-state") {
      if (!value(o.dumpState) || o.dumpState.empty()) return fail("--dump-state needs a file name");
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return fail("--script needs a file name");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--hire-staff") {
      o.hireStaff = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--pacing-report") {
      if (!value(o.pacingReport) || o.pacingReport.empty()) return fail("--pacing-report needs a folder");
    } else if (a == "--at" || a == "--bench-render") {
      if (!value(v)) return fail(fmt::format("{} needs a number of seconds", a));
      const double high = a == "--at" ? kMaxSeconds : kMaxBenchSeconds;
      double d = 0;
      if (!ParseNumber(v, d) || d < 0 || d > high) {
        return fail(fmt::format("{}: {} is not a number of seconds from 0 to {:g}", a, Quote(v), high));
      }
      if (a == "--at") {
        // Stored for both uses, since the --screenshot or --bench-render it belongs to may come
        // later in the list.
        o.screenshotAt = d;
        o.benchAt = d;
        // Needed because "--at 0" leaves the same 0.0 as no --at at all.
        atGiven = true;
      } else {
        // Zero passes the shared range check above but is the value that means no bench, so it is
        // refused here.
        if (d <= 0) return fail("--bench-render needs more than 0 seconds");
        o.benchRender = d;
      }
    } else if (a == "--width" || a == "--height" || a == "--demo-cubes" || a == "--color-check" ||
               a == "--bench-shoppers") {
      struct Range {
        long long low, high;
        int* out;
        const char* what;
      };
      // One row per flag gives its bounds, the option it fills and the unit for the message, so
      // the whole-number flags share the code below.
      const Range r = a == "--width"        ? Range{16, 8192, &o.width, "pixels"}
                      : a == "--height"     ? Range{16, 8192, &o.height, "pixels"}
                      : a == "--demo-cubes" ? Range{0, 100000, &o.demoCubes, "cubes"}
                      : a == "--bench-shoppers"
                          ? Range{1, CommandLineOptions::kMaxBenchShoppers, &o.benchShoppers, "shoppers"}
                          : Range{0, 4, &o.colorCheck, "a mode"};
      long long n = 0;
      if (!value(v)) return fail(fmt::format("{} needs a whole number from {} to {}", a, r.low, r.high));
      // Compared as long long, before the value is narrowed: 4294967312 would turn into a valid
      // width of 16 as a 32-bit int.
      if (!ParseWhole(v, n) || n < r.low || n > r.high) {
        return fail(fmt::format("{}: {} is not a whole number from {} to {} ({})", a, Quote(v), r.low, r.high, r.what));
      }
      *r.out = static_cast<int>(n);
    } else {
      return fail(fmt::format("unknown option {}", Quote(a)));
    }
  }
  if (atGiven && o.screenshot.empty() && o.benchRender <= 0) return fail("--at needs --screenshot or --bench-render");
  if (o.benchShoppers > 0 && o.benchRender <= 0 && o.screenshot.empty()) {
    return fail("--bench-shoppers needs --bench-render or --screenshot");
  }
  // The test is >= 0 because zero cubes is a valid demo scene; -1 means the flag was not given.
  if (o.benchShoppers > 0 && o.demoCubes >= 0) return fail("--bench-shoppers fills the shop, which --demo-cubes does not show");
  // However the numbers were given, a run must end: the frames it takes are bounded.
  if (o.headless && !o.timeScaleMax && FramesFor(o.seconds, o.timeScale, o.frameStep) > kMaxFrames) {
    return fail(fmt::format("--seconds {:g} at --time-scale {:g} would take more than {:g} frames", o.seconds,
                            o.timeScale, kMaxFrames));
  }
  // Covers the game time played before the picture or the timed frames; the headless check above
  // covers --seconds instead.
  if ((!o.screenshot.empty() || o.benchRender > 0) && FramesFor(o.screenshotAt, o.timeScale, o.frameStep) > kMaxFrames) {
    return fail(fmt::format("--at {:g} at --time-scale {:g} would take more than {:g} frames", o.screenshotAt,
                            o.timeScale, kMaxFrames));
  }
  if (o.demoCubes >= 0 && !o.script.empty()) return fail("--demo-cubes shows the demo scene, which --script cannot play");
  if (o.demoCubes >= 0 && o.headless) return fail("--demo-cubes draws the demo scene and cannot run --headless");
  if (o.timeScaleMax && !o.headless) return fail("--time-scale max needs --headless (a window plays in real time)");
  if (o.headless && (!o.screenshot.empty() || o.benchRender > 0)) {
    // Either flag can lead here; --screenshot is the one named when both were given.
    return fail(fmt::format("{} draws the game and cannot run --headless",
                            o.screenshot.empty() ? "--bench-render" : "--screenshot"));
  }
  if (!o.screenshot.empty() && o.benchRender > 0) return fail("--screenshot and --bench-render are separate runs");
  if (o.bot && !o.script.empty()) return fail("--bot plays the input itself and cannot play a --script too");
  if (!o.pacingReport.empty() && !o.headless) return fail("--pacing-report is written by a --headless run");
  if (o.headless && o.colorCheck > 0) return fail("--color-check draws the game and cannot run --headless");
  return {o, {}};
}

// Returns 2 for a bad command line, 0 after the help text, and otherwise the status of the run it
// started.
int RunFromCommandLine(int argc, char** argv, const DesktopEntry& desktop) {
  // The first entry is the program's name, not an option.
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "cornershop: %s\n(see cornershop --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    // Help goes to standard output, so it can be piped, while errors go to standard error.
    std::fputs(CommandLineHelp().c_str(), stdout);
    return 0;
  }
  // An empty desktop entry, the default, tests as false, so a program without a window runs
  // headless even when --headless was not given.
  if (!parsed.options->headless && desktop) return desktop(*parsed.options);
  return RunHeadless(*parsed.options);
}

}  // namespace cs
