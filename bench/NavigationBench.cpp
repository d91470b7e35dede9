// Navigation: building a shop-sized mesh, a path query across it, the crowd phase of a frame
// with 60 agents walking, and an agent steered every frame as the player is, with the heap
// allocations of a steady-state frame counted.
//
// The shop is a 30 × 30 m floor with 20 obstacles: four rows of shelves, registers, the
// unpacking table, stock boxes and two wall pieces, laid out like the game's shop.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"

namespace {

void AddObstacle(cs::World& world, glm::vec3 bottomCenter, glm::vec3 size, float yaw = 0) {
  cs::Node& n = world.CreateNode("obstacle");
  n.SetPosition(bottomCenter);
  n.SetEulerAngles({0, yaw, 0});
  auto& o = n.AddComponent<cs::NavObstacle>();
  o.center = {0, size.y * 0.5f, 0};
  o.size = size;
}

void BuildShop(cs::World& world) {
  cs::Node& floor = world.CreateNode("floor");
  auto& f = floor.AddComponent<cs::NavFloor>();
  f.center = {0, -0.05f, 0};
  f.size = {30, 0.1f, 30};
  for (int row = 0; row < 4; ++row) {  // shelves: 4 rows of 2
    for (int half = 0; half < 2; ++half)
      AddObstacle(world, {-9.0f + row * 4.5f, 0, half == 0 ? -6.0f : 3.0f}, {1.0f, 2.0f, 6.0f});
  }
  for (int i = 0; i < 3; ++i) AddObstacle(world, {9.0f, 0, -8.0f + i * 4.0f}, {2.0f, 1.0f, 1.2f});    // registers
  AddObstacle(world, {10.0f, 0, 8.0f}, {3.0f, 1.0f, 1.5f}, 30.0f);                                    // unpacking table
  for (int i = 0; i < 6; ++i) AddObstacle(world, {-12.0f + i * 2.2f, 0, 12.5f}, {1.5f, 1.2f, 1.5f});  // stock boxes
  AddObstacle(world, {-5.0f, 0, -14.5f}, {18.0f, 3.0f, 0.3f});                                        // wall pieces
  AddObstacle(world, {14.5f, 0, 4.0f}, {0.3f, 3.0f, 10.0f});
}

// A small deterministic generator so every run walks the same paths.
struct Lcg {
  std::uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  glm::vec3 Point() { return {-14.0f + 28.0f * Next(), 0.0f, -14.0f + 28.0f * Next()}; }
};

// The argument is the cell size in millimetres (0.1 m is the default).
void BM_NavMeshBuildShop(benchmark::State& state) {
  cs::World world;
  cs::NavMeshSettings settings;
  settings.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
  auto& nav = world.AddSystem<cs::NavigationSystem>(world, settings);
  BuildShop(world);
  for (auto _ : state) {
    if (!nav.Build()) state.SkipWithError("the build failed");
  }
  state.counters["polygons"] = nav.LastBuild().polygons;
  state.counters["obstacles"] = nav.LastBuild().obstacles;
}
BENCHMARK(BM_NavMeshBuildShop)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossShop(benchmark::State& state) {
  cs::World world;
  auto& nav = world.AddSystem<cs::NavigationSystem>(world);
  BuildShop(world);
  nav.Build();
  std::vector<glm::vec3> corners;
  corners.reserve(64);
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) {
    if (!nav.FindPath({-13, 0, -13}, {13, 0, 13}, corners)) state.SkipWithError("no path");
    benchmark::DoNotOptimize(corners.data());
  }
  state.counters["corners"] = static_cast<double>(corners.size());
  state.counters["allocs_per_query"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindPathAcrossShop)->Unit(benchmark::kMicrosecond);

// One frame of the agents phase: 60 agents walking; an agent that arrives is sent on to a new
// place (that path search is part of the frame it happens in).
void BM_CrowdFrameSixtyAgents(benchmark::State& state) {
  cs::World world;
  auto& nav = world.AddSystem<cs::NavigationSystem>(world);
  BuildShop(world);
  nav.Build();
  Lcg rng;
  std::vector<cs::NavMeshAgent*> agents;
  for (int i = 0; i < 60; ++i) {
    cs::Node& n = world.CreateNode("agent");
    n.SetPosition(rng.Point());
    agents.push_back(&n.AddComponent<cs::NavMeshAgent>());
  }
  auto retarget = [&] {
    for (cs::NavMeshAgent* a : agents) {
      if (!a->HasPath()) a->SetDestination(rng.Point());
    }
  };
  for (int i = 0; i < 120; ++i) {  // warm up: everyone under way
    retarget();
    world.Step(1.0f / 60.0f);
  }
  if (nav.CrowdAgentCount() != 60) state.SkipWithError("not every agent is on the mesh");
  const std::uint64_t before = cs::bench::AllocationCount();
  std::uint64_t walking = 0;
  for (auto _ : state) {
    retarget();
    world.Step(1.0f / 60.0f);
    for (cs::NavMeshAgent* a : agents) walking += a->HasPath() ? 1 : 0;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(cs::bench::AllocationCount() - before) / frames;
  state.counters["walking"] = static_cast<double>(walking) / frames;
}
BENCHMARK(BM_CrowdFrameSixtyAgents)->Unit(benchmark::kMicrosecond);

// One frame of an agent steered as the player is: its destination is set every frame, at its own
// feet while it stands (argument 0) or a short way ahead while it walks (argument 1), on the shop's
// mesh; `metres` counts how far it walked per frame.
void BM_SteerEveryFrame(benchmark::State& state) {
  cs::World world;
  auto& nav = world.AddSystem<cs::NavigationSystem>(world);
  BuildShop(world);
  nav.Build();
  cs::Node& player = world.CreateNode("player");
  player.SetPosition({12, 0, -12});
  auto& agent = player.AddComponent<cs::NavMeshAgent>();
  agent.speed = 9.0f;
  const bool walking = state.range(0) != 0;
  // Walks a loop of the open aisle east of the shelves and the registers.
  const glm::vec3 loop[] = {{12, 0, -12}, {12, 0, 10}, {6, 0, 10}, {6, 0, -12}};
  std::size_t leg = 0;
  const auto steer = [&] {
    glm::vec3 ahead(0.0f);
    if (walking) {
      const glm::vec3 to = loop[leg] - player.Position();
      if (glm::length(glm::vec2(to.x, to.z)) < 1.0f) leg = (leg + 1) % std::size(loop);
      const glm::vec3 d = loop[leg] - player.Position();
      ahead = 1.5f * glm::normalize(glm::vec3(d.x, 0, d.z));
    }
    agent.SetDestination(player.Position() + ahead);
  };
  for (int i = 0; i < 60; ++i) {
    steer();
    world.Step(1.0f / 60.0f);
  }
  const std::uint64_t before = cs::bench::AllocationCount();
  double metres = 0;
  for (auto _ : state) {
    const glm::vec3 from = player.Position();
    steer();
    world.Step(1.0f / 60.0f);
    metres += glm::distance(from, player.Position());
  }
  state.counters["metres_per_frame"] = metres / static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteerEveryFrame)->ArgName("walking")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
