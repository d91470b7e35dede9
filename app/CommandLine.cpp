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
      "  --time-scale X        game seconds per real second (default 1)\n"
      "  --save-dir DIR        folder of the save file (default $XDG_DATA_HOME/cornershop)\n"
      "  --dump-state FILE     write a JSON snapshot of the shop at the end ('-' for stdout)\n"
      "  --script FILE         scripted input for the headless runner\n"
      "  --help                show this text\n",
      ShopContentVersion());
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineOptions o;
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
    } else {
      return fail(fmt::format("unknown option \"{}\"", a));
    }
  }
  return {o, {}};
}

int RunFromCommandLine(int argc, char** argv) {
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
  return RunHeadless(*parsed.options);
}

}  // namespace cs
