/*
 * Reloads the current scene when Q goes down, provided the world has a scene under that name.
 */
#include "presentation/Reloader.h"

#include "platform/input/Input.h"
#include "platform/scene/World.h"

namespace cs {

void Reloader::Update() {
  World& world = GetWorld();
  if (_input == nullptr) _input = world.GetSystem<Input>();
  if (_input == nullptr || !_input->GetKeyDown(Key::Q)) return;
  if (world.HasScene(world.SceneName())) world.LoadScene(world.SceneName());
}

}  // namespace cs
