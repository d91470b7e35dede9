#include <cstdio>

#include "app/CommandLine.h"

#if CORNERSHOP_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

int main(int argc, char** argv) {
#if CORNERSHOP_DESKTOP
  return cs::RunFromCommandLine(argc, argv, cs::RunDesktopGame);
#else
  // Built without the window: the play command shows a minute of the shop, headless.
  return cs::RunFromCommandLine(argc, argv, [](const cs::CommandLineOptions& given) {
    std::fputs("cornershop: built without a window; running the shop headless for 60 s of game time\n", stderr);
    cs::CommandLineOptions o = given;
    o.headless = true;
    o.seconds = 60.0;
    o.timeScaleMax = true;
    o.summary = true;
    return cs::RunHeadless(o);
  });
#endif
}
