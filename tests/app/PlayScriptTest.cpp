// scripts/play.sh --help answers at once: no installer, no build, the game's own option list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

TEST(PlayScript, HelpAnswersWithoutInstallingOrBuilding) {
  const fs::path source = fs::path(CORNERSHOP_SOURCE_ASSETS).parent_path();
  const fs::path dir = fs::temp_directory_path() / ("cornershop_play_help_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  // Every tool a build or an install would run leaves a mark and fails.
  for (const char* tool : {"cmake", "apt-get", "apt-cache", "dpkg-query", "sudo", "ninja"}) {
    const fs::path fake = dir / "bin" / tool;
    std::ofstream(fake) << "#!/bin/sh\ntouch " << (dir / "ran").string() << "\nexit 1\n";
    fs::permissions(fake, fs::perms::owner_all);
  }
  const std::string command = "PATH=" + (dir / "bin").string() + ":/usr/bin:/bin bash " +
                              (source / "scripts" / "play.sh").string() + " --help 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);

  EXPECT_EQ(status, 0) << out;
  EXPECT_FALSE(fs::exists(dir / "ran")) << "an installer or build tool ran: " << out;
  // The game's --help without its first two lines (name and version, usage) is what follows here.
  const std::string help = CommandLineHelp();
  const std::string options = help.substr(help.find('\n', help.find('\n') + 1) + 1);
  EXPECT_NE(out.find(options), std::string::npos) << out;
  EXPECT_NE(out.find("--save-dir"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cs
