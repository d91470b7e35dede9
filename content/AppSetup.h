// AppSetup: the application components a scene carries besides its content, on one node named
// "AppSetup" added last under the scene's root (so the main camera is there when they wake):
// FPSSetting (frame pacing, with its own defaults: no vertical sync, 60 frames a second),
// CameraMasking (the main camera's layers while the node is enabled; its default mask keeps every
// layer), StageInitializer (the stage's environment list, empty), and VelaDebuggerForceDisabler
// (the publisher SDK's on-screen debugger hidden before the first frame).
//
// The analytics events are the scenes' own choice: the title, the first scene a player sees,
// adds SimpleAnalyticsInitializer (the fixed start-up sequence); the shop adds GameInfoManager,
// whose level events read the shop's DataStore and whose game-start event goes out once per
// process, so a run that starts in the shop (headless, a screenshot) sends exactly one.
#pragma once

namespace cs {

class Node;
class World;

class AppSetup {
 public:
  static constexpr const char* kNodeName = "AppSetup";
  static Node& Build(World& world, Node& root);
};

}  // namespace cs
