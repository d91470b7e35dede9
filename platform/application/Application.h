// Application: what the game asks of the program around it — for now, to quit.
//
// Quit() asks the frame loop to stop after the current frame: the window closes as if the player
// had closed it (the save is flushed on the way out), and a headless run ends early. The request
// lives in the process context, so a test starts without one after ProcessContext::Reset().
#pragma once

namespace cs {

class Application {
 public:
  static void Quit();
  static bool IsQuitRequested();
};

}  // namespace cs
