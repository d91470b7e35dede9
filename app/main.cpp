#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

#if CORNERSHOP_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

int main(int argc, char** argv) {
#if CORNERSHOP_DESKTOP
  return cs::RunFromCommandLine(argc, argv, [](const cs::CommandLineOptions& o) { return cs::RunDesktop(o); });
#else
  return cs::RunFromCommandLine(argc, argv);
#endif
}
