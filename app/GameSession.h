// GameSession: the one place that turns an empty World into the running game, used by the headless
// runner, the desktop window and the tests alike.
//
// Setup(world, options) adds the systems the shop needs, in the order their frame hooks must run
// — Input, the ScriptedInput (when a script is given) or the PlayerBot (when asked for), PhysicsWorld, NavigationSystem,
// CameraSystem, UISystem, and for a drawn world GraphicsScene and RenderPipeline — skipping any the
// caller has already added (the desktop adds its GraphicsScene first). It registers the content's
// templates and the scenes "Title" and "Shop" and loads `firstScene`; the navigation mesh is built
// as part of that load. The world must be fresh (no scene loaded yet).
//
// The process-wide state the game uses (settings store, tuning table) is the caller's: the runner
// installs the save folder's store, tests a memory store.
#pragma once
#include <optional>
#include <string>

#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"

namespace cs {

class World;

class GameSession {
 public:
  struct Options {
    /// The scene loaded at start ("Shop" or "Title").
    std::string firstScene = "Shop";
    /// Add the drawing systems (GraphicsScene, RenderPipeline).
    bool graphics = false;
    /// Scripted input, played into the Input system.
    std::optional<InputScript> script;
    /// Called for the script's dump commands.
    ScriptedInput::DumpHandler onDump;
    /// Hire every staff member whenever the shop scene loads (--hire-staff).
    bool hireStaff = false;
    /// The player bot plays through Input (instead of a script).
    bool bot = false;
  };

  static void Setup(World& world, Options options);
};

}  // namespace cs
