// Draw-list costs on the CPU: building one frame's batches, instances and blob shadows from a
// scene of 2,000 cubes in a few colours (moving, so every world matrix is recomputed) plus a
// handful of other meshes; and the same scene of spheres through a camera that sees part of it,
// which culls the rest and picks each sphere's facets by its size on screen. Reports allocs/frame in steady state (goal: 0). The GPU side is
// measured by `cornershop --bench-render`.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocCounter.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"

namespace {

void BM_DrawListBuild2000Cubes(benchmark::State& state) {
  cs::World world;
  auto& scene = world.AddSystem<cs::GraphicsScene>(world);
  std::vector<cs::Node*> cubes;
  for (int i = 0; i < 2000; ++i) {
    cs::Node& n = world.CreateNode("cube");
    n.SetPosition({static_cast<float>(i % 45), 0.5f, static_cast<float>(i / 45)});
    auto& r = n.AddComponent<cs::MeshRenderer>();
    r.size = glm::vec3(0.3f);
    r.color = {0.2f * static_cast<float>(i % 4), 0.5f, 0.5f, 1};
    r.castShadow = i % 5 == 0;
    cubes.push_back(&n);
  }
  const cs::MeshKind others[] = {cs::MeshKind::RoundedBox, cs::MeshKind::Sphere, cs::MeshKind::Capsule,
                                 cs::MeshKind::Cone};
  for (cs::MeshKind k : others) world.CreateNode("other").AddComponent<cs::MeshRenderer>().mesh = k;
  cs::DrawList list;
  list.Build(scene, ~0u);
  const auto before = cs::bench::AllocationCount();
  std::int64_t frames = 0;
  float angle = 0;
  for (auto _ : state) {
    angle += 0.01f;
    for (cs::Node* n : cubes) n->SetLocalRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
    list.Build(scene, ~0u);
    benchmark::DoNotOptimize(list.Instances().data());
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["batches"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(BM_DrawListBuild2000Cubes)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuild2000SpheresThroughACamera(benchmark::State& state) {
  cs::World world;
  auto& scene = world.AddSystem<cs::GraphicsScene>(world);
  std::vector<cs::Node*> nodes;
  for (int i = 0; i < 2000; ++i) {
    cs::Node& n = world.CreateNode("ball");
    n.SetPosition({static_cast<float>(i % 45) - 22.0f, 0.5f, static_cast<float>(i / 45)});
    auto& r = n.AddComponent<cs::MeshRenderer>();
    r.mesh = cs::MeshKind::Sphere;
    r.size = glm::vec3(0.3f);
    r.castShadow = i % 5 == 0;
    nodes.push_back(&n);
  }
  // From above the near rows, looking down the field at 45 degrees: the near balls large, the far
  // ones small, those behind and beside the camera out of view.
  const glm::vec3 eye{0, 8, 6};
  cs::DrawCamera camera;
  camera.view = glm::lookAtLH(eye, eye + glm::vec3(0, -1, 1), glm::vec3(0, 1, 0));
  camera.projection = glm::perspectiveLH_NO(glm::radians(50.0f), 16.0f / 9.0f, 0.3f, 200.0f);
  camera.viewportHeight = 720;
  cs::DrawList list;
  list.Build(scene, ~0u, camera);
  const auto before = cs::bench::AllocationCount();
  std::int64_t frames = 0;
  float angle = 0;
  for (auto _ : state) {
    angle += 0.01f;
    for (cs::Node* n : nodes) n->SetLocalRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
    list.Build(scene, ~0u, camera);
    benchmark::DoNotOptimize(list.Instances().data());
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["drawn"] = static_cast<double>(list.Instances().size());
  state.counters["batches"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(BM_DrawListBuild2000SpheresThroughACamera)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
