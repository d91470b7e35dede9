// The upgrade menu in the shop scene, open with both pages built and every button subscribed to
// the money: the UI's own frame work (the UISystem's hooks with the finger held on the panel, so
// every frame hit-tests the menu), a whole frame of the shop with the menu open, and one change
// of money that refreshes all nine buttons (alternating across their prices, so covers and badges
// flip each time). Each reports allocations per iteration.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "app/GameSession.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "upgrades/UpgradeMenu.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct OpenMenu {
  OpenMenu() {
    cs::ProcessContext::Reset();
    cs::Settings::Install(std::make_shared<cs::MemorySettingsStore>());
    cs::GameSession::Setup(world, {});
    input = world.GetSystem<cs::Input>();
    ui = world.GetSystem<cs::UISystem>();
    menu = world.FindComponent<cs::UpgradeMenu>();
    money = cs::DataStore::Instance()->currentMoney;
    world.StepFrames(2, kFrame);
    menu->SetView(true);
    // The finger comes down on the panel's middle and stays there.
    const cs::Rect panel = menu->upGradeBaseObject->GetComponent<cs::RectTransform>()->CanvasRect();
    input->QueuePointerDown(panel.Center());
    world.StepFrames(30, kFrame);
  }
  ~OpenMenu() {
    world.Clear();
    cs::ProcessContext::Reset();
  }

  cs::World world;
  cs::Input* input = nullptr;
  cs::UISystem* ui = nullptr;
  cs::UpgradeMenu* menu = nullptr;
  cs::LevelValue* money = nullptr;
};

void BM_MenuOpenUIFrame(benchmark::State& state) {
  OpenMenu shop;
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) {
    shop.ui->OnFrameStart(shop.world);
    shop.ui->OnLateFrame(shop.world, kFrame);
    benchmark::DoNotOptimize(shop.ui->IsPointerOverUI());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  if (!shop.ui->IsPointerOverUI()) state.SkipWithError("the finger is not on the menu");
}
BENCHMARK(BM_MenuOpenUIFrame)->Unit(benchmark::kMicrosecond);

void BM_ShopFrameWithMenuOpen(benchmark::State& state) {
  OpenMenu shop;
  shop.world.StepFrames(600, kFrame);  // pools and buffers have grown to their steady size
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) shop.world.Step(kFrame);
  state.counters["allocs/frame"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShopFrameWithMenuOpen)->Unit(benchmark::kMicrosecond);

void BM_MoneyChangeRefreshesEveryButton(benchmark::State& state) {
  OpenMenu shop;
  int i = 0;
  shop.money->SetValue(5000);
  shop.money->SetValue(0);
  const std::uint64_t before = cs::bench::AllocationCount();
  for (auto _ : state) shop.money->SetValue(++i % 2 == 0 ? 0 : 5000);
  state.counters["allocs/change"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MoneyChangeRefreshesEveryButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
