// TutorialStateDump: the tutorial's and the HUD's part of the state dump.
//   "tutorial": null without an ArrowPresenter, else {"step" (the step's name), "stepId",
//               "flag" (DataStore.tutorialFlag, null when absent), "arrowTarget" (the target
//               node's name or null), "arrowShown" (the visible arrow is drawn this frame),
//               "arrowScale", "pointers" (shown flag of each pointer marker), "hint" (the line
//               shown at the top, or null)}
//   "hud":      {"moneyShown": the number the money counter shows (null without one)}
#pragma once

namespace cs {

class StateDump;
class World;

class TutorialStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
};

}  // namespace cs
