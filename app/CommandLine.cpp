#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "content/ShopVersion.h"

namespace cs {

namespace {
bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}
}  // namespace

std::string CommandLineHelp() {
  return fmt::format(
      "Corner Shop {}\n"
      "usage: cornershop [options]\n"
      "  --headless            run without a window\n"
      "  --seconds N           game seconds to run headless (default 10)\n"
      "  --time-scale X|max    game seconds per real second (default 1); max: headless, as fast\n"
      "                        as it runs, printing simulated seconds per second\n"
      "  --save-dir DIR        folder of the save file (default $XDG_DATA_HOME/cornershop)\n"
      "  --dump-state FILE     write a JSON snapshot of the shop at the end ('-' for stdout)\n"
      "  --script FILE         scripted input for the headless runner\n"
      "  --screenshot FILE.png play --at seconds, write the picture and exit\n"
      "  --at SECONDS          game seconds before the screenshot (default 0)\n"
      "  --width W --height H  window or screenshot size (default 1280x720)\n"
      "  --fullscreen          start in fullscreen (F11 toggles)\n"
      "  --bench-render S      render S seconds unpaced and print frame rate and frame times\n"
      "  --demo-cubes N        add N spinning cubes to the demo scene\n"
      "  --color-check N       start with colour check N: 0 off, 1-3 colour-vision checks, 4 grey\n"
      "                        (the C key steps through them in the game)\n"
      "  --dev                 development keys: Q reloads the scene\n"
      "  --help                show this text\n",
      ShopContentVersion());
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineOptions o;
  bool atGiven = false;
  auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    } else if (a == "--seconds" || a == "--time-scale") {
      if (!value(v)) return fail(fmt::format("{} needs a number", a));
      if (a == "--time-scale" && v == "max") {
        o.timeScaleMax = true;
        continue;
      }
      double d = 0;
      if (!ParseNumber(v, d) || d < 0) return fail(fmt::format("{}: \"{}\" is not a number of zero or more", a, v));
      if (a == "--seconds") {
        o.seconds = d;
      } else {
        if (d <= 0 || d > 1000) return fail(fmt::format("{}: {} is outside (0, 1000]", a, v));
        o.timeScale = static_cast<float>(d);
      }
    } else if (a == "--save-dir") {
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
    } else if (a == "--color-check") {
      double d = 0;
      if (!value(v) || !ParseNumber(v, d) || d != std::floor(d) || d < 0 || d > 4) {
        return fail(v.empty() ? std::string("--color-check needs a mode from 0 to 4")
                              : fmt::format("--color-check: \"{}\" is not a mode from 0 to 4", v));
      }
      o.colorCheck = static_cast<int>(d);
    } else if (a == "--at" || a == "--bench-render") {
      if (!value(v)) return fail(fmt::format("{} needs a number of seconds", a));
      double d = 0;
      if (!ParseNumber(v, d) || d < 0 || d > 1e6) {
        return fail(fmt::format("{}: \"{}\" is not a number of seconds", a, v));
      }
      if (a == "--at") {
        o.screenshotAt = d;
        atGiven = true;
      } else {
        if (d <= 0) return fail("--bench-render needs more than 0 seconds");
        o.benchRender = d;
      }
    } else if (a == "--width" || a == "--height" || a == "--demo-cubes") {
      if (!value(v)) return fail(fmt::format("{} needs a whole number", a));
      double d = 0;
      const bool size = a != "--demo-cubes";
      const double low = size ? 16 : 0, high = size ? 8192 : 100000;
      if (!ParseNumber(v, d) || d != std::floor(d) || d < low || d > high) {
        return fail(fmt::format("{}: \"{}\" is not a whole number in [{}, {}]", a, v, low, high));
      }
      (a == "--width" ? o.width : a == "--height" ? o.height : o.demoCubes) = static_cast<int>(d);
    } else {
      return fail(fmt::format("unknown option \"{}\"", a));
    }
  }
  if (atGiven && o.screenshot.empty()) return fail("--at needs --screenshot");
  if (o.timeScaleMax && !o.headless) return fail("--time-scale max needs --headless (a window plays in real time)");
  if (o.headless && (!o.screenshot.empty() || o.benchRender > 0)) {
    return fail(fmt::format("{} draws the game and cannot run --headless",
                            o.screenshot.empty() ? "--bench-render" : "--screenshot"));
  }
  if (!o.screenshot.empty() && o.benchRender > 0) return fail("--screenshot and --bench-render are separate runs");
  if (o.headless && o.colorCheck > 0) return fail("--color-check draws the game and cannot run --headless");
  return {o, {}};
}

int RunFromCommandLine(int argc, char** argv, const DesktopEntry& desktop) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "cornershop: %s\n(see cornershop --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(CommandLineHelp().c_str(), stdout);
    return 0;
  }
  if (!parsed.options->headless && desktop) return desktop(*parsed.options);
  return RunHeadless(*parsed.options);
}

}  // namespace cs
