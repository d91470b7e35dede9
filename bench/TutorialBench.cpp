// The first minutes' per-frame costs in the shop scene: the guiding arrow's path query and scale
// (its late-frame work alone, on the longest leg of the tutorial: from the back yard through the
// doorway to shelf A), and a whole shop frame — with the draw list built, as the window builds it
// — idle and with 30 popups flying and counting and 5 particle effects bursting at once. The
// difference of the last two is what the popups and effects add. Each reports allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "app/GameSession.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "presentation/Arrow.h"
#include "presentation/ArrowPresenter.h"
#include "presentation/EffectManager.h"
#include "presentation/UIParticleEffectManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Shop {
  Shop() {
    cs::ProcessContext::Reset();
    cs::Settings::Install(std::make_shared<cs::MemorySettingsStore>());
    cs::GameSession::Setup(world, {});
    if (world.GetSystem<cs::GraphicsScene>() == nullptr) world.AddSystem<cs::GraphicsScene>(world);
    graphics = world.GetSystem<cs::GraphicsScene>();
    presenter = world.FindComponent<cs::ArrowPresenter>(true);
    world.FindComponents(popupRows, true);
    effects = world.FindComponent<cs::EffectManager>(true);
    world.StepFrames(2, kFrame);
  }
  ~Shop() {
    world.Clear();
    cs::ProcessContext::Reset();
  }
  void Frame() {
    world.StepFrames(1, kFrame);
    list.Build(*graphics, ~0u);
    benchmark::DoNotOptimize(list.Instances().data());
  }

  cs::World world;
  cs::GraphicsScene* graphics = nullptr;
  cs::ArrowPresenter* presenter = nullptr;
  std::vector<cs::UIParticleEffectManager*> popupRows;
  cs::EffectManager* effects = nullptr;
  cs::DrawList list;
};

void BM_ArrowPathAndScale(benchmark::State& state) {
  Shop shop;
  shop.presenter->ChangeMode(cs::ArrowPresenter::Tutorial::GoToShelves);
  cs::Arrow& arrow = *shop.presenter->arrow;
  arrow.LateUpdate();
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) {
    arrow.LateUpdate();
    benchmark::DoNotOptimize(arrow.PathLength());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["pathMetres"] = arrow.PathLength();
}
BENCHMARK(BM_ArrowPathAndScale)->Unit(benchmark::kMicrosecond);

void BM_ShopFrameIdle(benchmark::State& state) {
  Shop shop;
  for (int i = 0; i < 30; ++i) shop.Frame();
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) shop.Frame();
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShopFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_ShopFrame30Popups5Effects(benchmark::State& state) {
  Shop shop;
  // Five effects: the shop's three and two more copies of its busiest, the confetti.
  std::vector<cs::ParticleSystem*> extra;
  for (int i = 0; i < 2; ++i) {
    cs::Node& n = shop.world.CreateNode("BenchConfetti" + std::to_string(i));
    const cs::ParticleSystem& like = *shop.effects->_effects[0];
    auto& p = n.AddComponent<cs::ParticleSystem>();
    p.burstCount = like.burstCount;
    p.maxParticles = like.maxParticles;
    p.lifetime = like.lifetime;
    p.startSpeed = like.startSpeed;
    p.gravity = like.gravity;
    p.palette = like.palette;
    p.endTint = like.endTint;
    p.meshScale = like.meshScale;
    extra.push_back(&p);
  }
  cs::UIParticleEffectManager& popups = *shop.popupRows[0];
  int frame = 0;
  const auto trigger = [&] {
    // Every popup restarts its drop and half of them count a combo; every effect bursts again.
    for (int i = 0; i < 30; ++i) {
      popups.Play({static_cast<float>(i % 6), 0, static_cast<float>(i / 6)}, 10 + i, "+");
      if (i % 2 == 0) popups.Combo({0, 0, 0}, 5, "+");
    }
    for (int i = 0; i < 3; ++i) shop.effects->Play({static_cast<float>(i), 1, 0}, i);
    for (cs::ParticleSystem* p : extra) p->Play();
  };
  for (int i = 0; i < 30; ++i) {
    if (i % 20 == 0) trigger();
    shop.Frame();
  }
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) {
    if (++frame % 20 == 0) trigger();
    shop.Frame();
  }
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShopFrame30Popups5Effects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
