// Physics: the cost of a fixed step in a shop-sized scene, of the ray casts a frame may make, and
// the heap allocations per step in steady state.
//
// The scene: a floor, 300 box trigger areas on "EventArea" in a 20 × 15 grid (each with a
// component that hears its contacts, as stands and boxes do), 20 boxes on "TruckBox", and 60
// solid capsules on "Customer" without rigid bodies, walking circles across the grid the way
// navigation agents move characters. The step benchmarks move the capsules and run one physics
// step (PhysicsWorld::OnFixedStep) per iteration:
//   - walking, with the areas hearing the floor they stand on (300 extra still pairs reported as
//     stays every step) and without (the matrix keeps "EventArea" off "Default");
//   - a still scene (nothing moves: the cached answers carry the step);
//   - stop and go (walk three seconds, stand three), which moves objects between the
//     broadphase's trees.
// The ray benchmark casts 120 rays from a camera above the shop with four different masks.
//
// Allocations are counted twice: through the global operator new (AllocCounter) and through the
// collision library's own allocator hook, which bypasses operator new.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletIncludes.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace {

std::atomic<std::uint64_t> g_libraryAllocations{0};

void* CountingLibraryAlloc(std::size_t size) {
  g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void LibraryFree(void* p) { std::free(p); }

// Installed before main, so every allocation the library ever makes goes through it.
[[maybe_unused]] const bool g_hookInstalled = [] {
  btAlignedAllocSetCustom(&CountingLibraryAlloc, &LibraryFree);
  return true;
}();

std::uint64_t Allocations() { return cs::bench::AllocationCount() + g_libraryAllocations.load(); }

// Counts what a stand would hear, so delivery is part of the measured step.
class Listener : public cs::Component {
 public:
  void OnTriggerEnter(cs::Collider&) override { ++events; }
  void OnTriggerStay(cs::Collider&) override { ++events; }
  void OnTriggerExit(cs::Collider&) override { ++events; }
  std::uint64_t events = 0;
};

struct Shop {
  static constexpr int kColumns = 20;
  static constexpr int kRows = 15;
  static constexpr float kSpacing = 2.5f;

  // areasHearFloor: whether the "EventArea" layer collides with "Default", the floor's layer. If it
  // does, every area also reports the floor it stands on, every step (300 more pairs).
  explicit Shop(bool areasHearFloor = true) {
    cs::Layers::Reset();
    if (!areasHearFloor) cs::Layers::SetCollision(cs::Layers::NameToLayer("EventArea"), cs::Layers::kDefault, false);
    physics = &world.AddSystem<cs::PhysicsWorld>();
    cs::Node& floor = world.CreateNode("floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<cs::BoxCollider>().size = {80, 1, 60};
    const int eventArea = cs::Layers::NameToLayer("EventArea");
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        cs::Node& area = world.CreateNode("area");
        area.SetLayer(eventArea);
        area.SetPosition(GridPoint(c, r) + glm::vec3(0, 0.5f, 0));
        auto& box = area.AddComponent<cs::BoxCollider>();
        box.size = {1.5f, 1.0f, 1.5f};
        box.isTrigger = true;
        listeners.push_back(&area.AddComponent<Listener>());
      }
    }
    const int truckBox = cs::Layers::NameToLayer("TruckBox");
    for (int i = 0; i < 20; ++i) {
      cs::Node& box = world.CreateNode("truckBox");
      box.SetLayer(truckBox);
      box.SetPosition(GridPoint(i, 0) + glm::vec3(1.25f, 0.3f, -1.25f));
      box.AddComponent<cs::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    }
    const int customer = cs::Layers::NameToLayer("Customer");
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 60; ++i) {
      cs::Node& n = world.CreateNode("customer");
      n.SetLayer(customer);
      auto& capsule = n.AddComponent<cs::CapsuleCollider>();
      capsule.radius = 0.3f;
      capsule.height = 1.8f;
      capsule.center = {0, 0.9f, 0};
      walkers.push_back({&n, GridPoint(0, 0) + glm::vec3(u(rng) * (kColumns - 1) * kSpacing, 0, u(rng) * (kRows - 1) * kSpacing),
                         2.0f + 4.0f * u(rng), 6.2832f * u(rng), (u(rng) < 0.5f ? -1.0f : 1.0f) * (0.5f + u(rng))});
    }
  }

  static glm::vec3 GridPoint(int c, int r) {
    return {(static_cast<float>(c) - 0.5f * (kColumns - 1)) * kSpacing, 0.0f,
            (static_cast<float>(r) - 0.5f * (kRows - 1)) * kSpacing};
  }

  // Each capsule walks a circle at about 1.5 m/s: several enters and exits every second.
  void Walk(float dt) {
    for (Walker& w : walkers) {
      w.angle += w.turnRate * dt;
      w.node->SetPosition(w.centre + glm::vec3(std::cos(w.angle), 0, std::sin(w.angle)) * w.radius);
    }
  }

  void Step() {
    Walk(0.02f);
    physics->OnFixedStep(world, 0.02f);
  }

  struct Walker {
    cs::Node* node;
    glm::vec3 centre;
    float radius, angle, turnRate;
  };
  cs::World world;
  cs::PhysicsWorld* physics = nullptr;
  std::vector<Listener*> listeners;
  std::vector<Walker> walkers;
};

std::uint64_t Heard(const Shop& shop) {
  std::uint64_t n = 0;
  for (const Listener* l : shop.listeners) n += l->events;
  return n;
}

void BM_StepTriggersAndWalkingCapsules(benchmark::State& state) {
  Shop shop(state.range(0) != 0);
  for (int i = 0; i < 3000; ++i) shop.Step();  // warm up: every buffer at its working size
  const std::uint64_t allocationsBefore = Allocations();
  const std::uint64_t heardBefore = Heard(shop);
  std::uint64_t steps = 0, pairs = 0;
  for (auto _ : state) {
    shop.Step();
    pairs += shop.physics->PairCount();
    ++steps;
  }
  const auto perStep = [&](std::uint64_t v) { return static_cast<double>(v) / static_cast<double>(steps); };
  state.counters["allocs_per_step"] = perStep(Allocations() - allocationsBefore);
  state.counters["pairs"] = perStep(pairs);
  state.counters["events_heard"] = perStep(Heard(shop) - heardBefore);
}
BENCHMARK(BM_StepTriggersAndWalkingCapsules)->ArgName("areas_hear_floor")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Everyone standing still: the cached answers carry the step.
void BM_StepStillScene(benchmark::State& state) {
  Shop shop;
  for (auto& w : shop.walkers) w.turnRate = 0.0f;
  for (int i = 0; i < 600; ++i) shop.Step();  // past the time walkers count as moving
  const std::uint64_t allocationsBefore = Allocations();
  std::uint64_t steps = 0;
  for (auto _ : state) {
    shop.Step();
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(Allocations() - allocationsBefore) / static_cast<double>(steps);
  state.counters["pairs"] = static_cast<double>(shop.physics->PairCount());
}
BENCHMARK(BM_StepStillScene)->Unit(benchmark::kMicrosecond);

// Each capsule walks for three seconds and stands for three (staggered), the way shoppers wait at
// shelves and registers: objects move between the broadphase's moving and still trees.
void BM_StepStopAndGo(benchmark::State& state) {
  Shop shop;
  std::vector<float> rates;
  for (const auto& w : shop.walkers) rates.push_back(w.turnRate);
  std::uint64_t steps = 0;
  auto stepOnce = [&] {
    for (std::size_t i = 0; i < shop.walkers.size(); ++i) {
      const bool walking = ((steps + i * 5) / 150) % 2 == 0;
      shop.walkers[i].turnRate = walking ? rates[i] : 0.0f;
    }
    shop.Step();
    ++steps;
  };
  for (int i = 0; i < 3000; ++i) stepOnce();  // a minute of game time to warm up
  const std::uint64_t allocationsBefore = Allocations();
  const std::uint64_t first = steps;
  for (auto _ : state) stepOnce();
  state.counters["allocs_per_step"] =
      static_cast<double>(Allocations() - allocationsBefore) / static_cast<double>(steps - first);
}
BENCHMARK(BM_StepStopAndGo)->Unit(benchmark::kMicrosecond);

// 120 rays from a camera above the shop to points across it, with the masks the game uses.
void BM_Raycast120(benchmark::State& state) {
  Shop shop;
  for (int i = 0; i < 50; ++i) shop.Step();
  const glm::vec3 camera{0, 18, -22};
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-26, 26), z(-19, 19);
  std::vector<glm::vec3> directions;
  for (int i = 0; i < 120; ++i) directions.push_back(glm::vec3(x(rng), 0, z(rng)) - camera);
  const std::uint32_t masks[] = {cs::Layers::Mask({"TruckBox"}), cs::Layers::Mask({"Default", "EventArea"}),
                                 cs::Layers::kEverything, cs::Layers::Mask({"Customer"})};
  const std::uint64_t allocationsBefore = Allocations();
  std::uint64_t hits = 0, batches = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < directions.size(); ++i) {
      cs::RaycastHit hit;
      hits += shop.physics->Raycast(camera, directions[i], 100.0f, masks[i % 4], hit) ? 1 : 0;
    }
    ++batches;
  }
  state.counters["hits_per_120"] = static_cast<double>(hits) / static_cast<double>(batches);
  state.counters["allocs_per_120"] =
      static_cast<double>(Allocations() - allocationsBefore) / static_cast<double>(batches);
}
BENCHMARK(BM_Raycast120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
