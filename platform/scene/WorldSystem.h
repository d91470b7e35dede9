// WorldSystem: an engine service plugged into the frame loop (input, physics, navigation, ...).
//
// The world calls the hooks at fixed points of World::Step (see World.h for the frame order).
// Systems are owned by the world and live as long as it does; they are looked up by type.
#pragma once

namespace cs {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Start of the frame: snapshot input.
  virtual void OnFrameStart(World&) {}
  /// One fixed step, after the components' FixedUpdate: simulate and report contacts.
  virtual void OnFixedStep(World&, float /*fixedDt*/) {}
  /// After Update: move navigation agents.
  virtual void OnAfterUpdate(World&, float /*dt*/) {}
  /// After LateUpdate, before deferred destruction: cameras, UI layout.
  virtual void OnLateFrame(World&, float /*dt*/) {}
  /// After a scene has been built: rebuild what depends on the scene (navigation mesh).
  virtual void OnSceneLoaded(World&) {}
};

}  // namespace cs
