// Frame-loop costs: World::Step over many updating components, many running tweens, and the
// lookups every frame makes many times: a world system, and the main camera among the game's
// systems and cameras. Each benchmark reports allocs/step, the heap allocations per step in
// steady state (goal: 0).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UISystem.h"

namespace {

class Spinner : public cs::Component {
 public:
  float angle = 0;
  void Update() override { angle += DeltaTime(); }
};

void BM_WorldStep10kUpdatingNodes(benchmark::State& state) {
  cs::World world;
  for (int i = 0; i < 10000; ++i) world.CreateNode("n").AddComponent<Spinner>();
  world.StepFrames(3);
  const auto before = cs::bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_WorldStep10kUpdatingNodes)->Unit(benchmark::kMillisecond);

void BM_Tweens1000Running(benchmark::State& state) {
  cs::World world;
  std::vector<cs::Node*> nodes;
  for (int i = 0; i < 1000; ++i) nodes.push_back(&world.CreateNode("item"));
  // Long tweens so all 1,000 stay running for the whole measurement.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    cs::Node& n = *nodes[i];
    switch (i % 4) {
      case 0:
        world.Tweens().LocalMove(n, {10, 0, 0}, 1e6f);
        break;
      case 1:
        world.Tweens().LocalJump(n, {0, 0, 5}, 3.0f, 1, 1e6f);
        break;
      case 2:
        world.Tweens().LocalScale(n, {0, 0, 0}, 1e6f);
        break;
      default:
        world.Tweens().LocalRotate(n, {0, 90, 0}, 1e6f);
        break;
    }
  }
  auto& tweens = world.Tweens();
  tweens.Update(0.016f);
  const auto before = cs::bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    tweens.Update(1.0f / 60.0f);
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(steps);
  state.counters["running"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_Tweens1000Running)->Unit(benchmark::kMicrosecond);

// The game's systems in the order the game session adds them, and the shop's cameras: the main
// one and two virtual ones.
struct GameWorld {
  GameWorld() {
    world.AddSystem<cs::Input>();
    world.AddSystem<cs::PhysicsWorld>();
    world.AddSystem<cs::NavigationSystem>(world);
    world.AddSystem<cs::CameraSystem>();
    world.AddSystem<cs::UISystem>();
    world.AddSystem<cs::GraphicsScene>(world);
    world.AddSystem<cs::RenderPipeline>();
    cs::Node& main = world.CreateNode("Main Camera");
    main.SetTag(std::string(cs::Camera::kMainCameraTag));
    main.AddComponent<cs::Camera>();
    for (const char* name : {"Follow", "Stand"}) world.CreateNode(name).AddComponent<cs::VirtualCamera>();
    world.StepFrames(2);
  }
  cs::World world;
};

void BM_GetSystemLastAdded(benchmark::State& state) {
  GameWorld game;
  const auto before = cs::bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(game.world.GetSystem<cs::RenderPipeline>());
  state.counters["allocs/call"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetSystemLastAdded)->Unit(benchmark::kNanosecond);

void BM_CameraMain(benchmark::State& state) {
  GameWorld game;
  if (cs::Camera::Main(game.world) == nullptr) state.SkipWithError("no main camera");
  const auto before = cs::bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(cs::Camera::Main(game.world));
  state.counters["allocs/call"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CameraMain)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
