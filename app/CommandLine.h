// CommandLine: the options of the cornershop executable and their parsing.
//
// Parse() never exits: it returns the options or an error text naming the flag and what is wrong.
// RunFromCommandLine() is main(): it prints errors with a hint to --help and returns status 2.
// Without --headless it hands the options to the desktop entry main() passes in (the SDL window
// lives in its own library, which the test binaries do not link).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cs {

struct CommandLineOptions {
  // The ranges of the numeric flags, checked as the types the game uses them as.
  static constexpr double kMaxSeconds = 1e6;       ///< --seconds, --at
  static constexpr float kMinTimeScale = 0.01f;    ///< --time-scale
  static constexpr float kMaxTimeScale = 1000.0f;
  static constexpr double kMaxBenchSeconds = 3600;  ///< --bench-render
  static constexpr int kMaxBenchShoppers = 50;      ///< --bench-shoppers: the tuning table's shopper limit
  static constexpr double kMaxFrames = 1e8;        ///< frames a headless run or a screenshot may take

  bool help = false;
  bool headless = false;
  double seconds = 10.0;      ///< game seconds to run (headless)
  float timeScale = 1.0f;
  bool timeScaleGiven = false;  ///< --time-scale was on the command line
  bool timeScaleMax = false;  ///< --time-scale max: headless frames as fast as the machine runs them
  bool summary = false;       ///< print a short summary at the end of a headless run
  float frameStep = 1.0f / 60.0f;  ///< real seconds per headless frame
  std::string saveDir;        ///< empty: the default save folder
  std::string dumpState;      ///< empty: no dump; "-": standard output
  std::string script;         ///< scripted input for the headless runner
  // ---- the desktop game ----
  std::string screenshot;     ///< non-empty: play `screenshotAt` game seconds, write this PNG, exit
  double screenshotAt = 0.0;  ///< game seconds before the screenshot
  int width = 1280;           ///< window (or screenshot) size
  int height = 720;
  bool fullscreen = false;
  double benchRender = 0.0;   ///< > 0: render that many seconds without pacing and print frame times
  double benchAt = 0.0;       ///< --at with --bench-render: game seconds played before the timed frames
  int benchShoppers = 0;      ///< > 0: the bench fills the shop with that many shoppers (see DesktopApp.h)
  int demoCubes = -1;         ///< >= 0: show the demo scene with that many spinning cubes instead of the game
  int colorCheck = 0;         ///< colour-check mode at start: 0 off, 1..3 colour-vision checks, 4 grey
  bool dev = false;           ///< development keys (Q reloads the scene)
  bool hireStaff = false;     ///< hire every staff member when the shop loads (saved like a hire)
  bool bot = false;           ///< the greedy player bot plays through input
  std::string pacingReport;   ///< non-empty: folder for pacing.json and pacing.png (headless)

  /// A headless run waits for real time only when a pace was asked for: --time-scale X plays X
  /// game seconds per real second; without --time-scale, or with max, it runs flat out.
  bool HeadlessPaced() const { return timeScaleGiven && !timeScaleMax; }
};

struct ParseResult {
  std::optional<CommandLineOptions> options;
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();
/// The desktop game: runs the window as the options say and returns the exit status.
using DesktopEntry = std::function<int(const CommandLineOptions&)>;
int RunFromCommandLine(int argc, char** argv, const DesktopEntry& desktop = {});

}  // namespace cs
