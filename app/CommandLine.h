// CommandLine: the options of the cornershop executable and their parsing.
//
// Parse() never exits: it returns the options or an error text naming the flag and what is wrong.
// RunFromCommandLine() is main(): it prints errors with a hint to --help and returns status 2.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cs {

struct CommandLineOptions {
  bool help = false;
  bool headless = false;
  double seconds = 10.0;      ///< game seconds to run (headless)
  float timeScale = 1.0f;
  float frameStep = 1.0f / 60.0f;  ///< real seconds per headless frame
  std::string saveDir;        ///< empty: the default save folder
  std::string dumpState;      ///< empty: no dump; "-": standard output
  std::string script;         ///< scripted input for the headless runner
};

struct ParseResult {
  std::optional<CommandLineOptions> options;
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();
int RunFromCommandLine(int argc, char** argv);

}  // namespace cs
