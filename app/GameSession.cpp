/*
 * Fills an empty World in the order its frame hooks need. Input comes first because the script or
 * the bot is built on a reference to it. Scenes are registered only as builders, and the closing
 * LoadScene runs one of them, so it must follow the systems, templates and scene registrations.
 */
#include "app/GameSession.h"

#include <utility>

#include "app/PlayerBot.h"
#include "content/BackYardScene.h"
#include "content/Templates.h"
#include "content/TitleScene.h"
#include "platform/camera/CameraSystem.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/World.h"
#include "platform/ui/UISystem.h"

namespace cs {

namespace {
template <class T, class... Args>
T& Ensure(World& world, Args&&... args) {
  if (T* existing = world.GetSystem<T>()) return *existing;
  return world.AddSystem<T>(std::forward<Args>(args)...);
}
}  // namespace

void GameSession::Setup(World& world, Options options) {
  Input& input = Ensure<Input>(world);
  // A script wins when both are asked for; the bot is then not added.
  if (options.script) world.AddSystem<ScriptedInput>(input, std::move(*options.script), std::move(options.onDump));
  else if (options.bot) world.AddSystem<PlayerBot>(world, input);
  Ensure<PhysicsWorld>(world);
  Ensure<NavigationSystem>(world, world);
  Ensure<CameraSystem>(world);
  Ensure<UISystem>(world);
  if (options.graphics) {
    Ensure<GraphicsScene>(world, world);
    Ensure<RenderPipeline>(world);
  }

  Templates::Register();
  world.RegisterScene(std::string(TitleScene::kName), [](World& w) { TitleScene::Build(w); });
  const BackYardScene::Options shop{.hireStaff = options.hireStaff};
  // Captured by value, because the builder can run again after Setup has returned.
  world.RegisterScene(std::string(BackYardScene::kName), [shop](World& w) { BackYardScene::Build(w, shop); });
  world.LoadScene(options.firstScene);
}

}  // namespace cs
