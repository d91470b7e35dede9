#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "platform/input/InputScript.h"
#include "content/BackYardScene.h"
#include "content/TitleScene.h"

#if CORNERSHOP_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

namespace {

/// Where there is no display the play command still shows the game: a minute of it, headless.
int RunWithoutWindow(cs::CommandLineOptions o) {
  std::fputs("cornershop: no display to open a window on; running the shop headless for 60 s of game time\n", stderr);
  o.headless = true;
  o.seconds = 60.0;
  o.timeScaleMax = true;
  o.summary = true;
  return cs::RunHeadless(o);
}

}  // namespace

int main(int argc, char** argv) {
#if CORNERSHOP_DESKTOP
  return cs::RunFromCommandLine(argc, argv, [](const cs::CommandLineOptions& o) {
    // A player starts at the title; pictures and measurements start in the shop itself.
    const bool play = o.screenshot.empty() && o.benchRender <= 0;
    cs::GameSession::Options session;
    session.graphics = true;
    session.firstScene = std::string(play ? cs::TitleScene::kName : cs::BackYardScene::kName);
    if (!o.script.empty()) {
      try {
        session.script = cs::InputScript::Load(o.script);
        session.firstScene = std::string(cs::BackYardScene::kName);  // scripts are written for the shop
      } catch (const cs::InputScript::Error& e) {
        std::fprintf(stderr, "cornershop: %s\n", e.what());
        return 2;
      }
    }
    const int status = cs::RunDesktop(o, [session](cs::World& world) mutable {
      cs::GameSession::Setup(world, std::move(session));
    });
    if (status == cs::kDesktopNoWindow && play) return RunWithoutWindow(o);
    return status;
  });
#else
  return cs::RunFromCommandLine(argc, argv, [](const cs::CommandLineOptions& o) { return RunWithoutWindow(o); });
#endif
}
