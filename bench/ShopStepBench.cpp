// The whole shop in steady play, one 1/60 s frame per iteration: the shop scene as the game builds
// it with all five staff hired, all three registers and every shelf and stock box open, and 40
// shoppers in the shop (the tuning table's shopper cap raised to 40 for the measure, the spawn
// interval shortened to fill the shop, then 15 minutes of play before measuring). Nobody touches
// the screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "app/GameSession.h"
#include "characters/AIWorker.h"
#include "characters/Customer.h"
#include "characters/CustomerManager.h"
#include "content/LevelValues.h"
#include "goods/ItemShelves.h"
#include "goods/MoneyPool.h"
#include "goods/StockBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelDesigner.h"
#include "stations/Register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kShoppers = 40;

int ActiveShoppers(const cs::World& world) {
  std::vector<cs::Customer*> shoppers;
  world.FindComponents(shoppers, false);
  int n = 0;
  for (const cs::Customer* c : shoppers) n += c->GetNode().ActiveInHierarchy() ? 1 : 0;
  return n;
}

struct FullShop {
  FullShop() {
    cs::ProcessContext::Reset();
    auto table = std::make_shared<cs::LevelDesigner>(cs::LevelDesigner::Instance());
    table->levelMaxCustomerCount = kShoppers;
    cs::LevelDesigner::SetInstance(table);
    cs::Settings::Install(store);
    store->SetInt(cs::LevelValues::Key(cs::LevelValues::CustomerCount), kShoppers);
    cs::GameSession::Options options;
    options.hireStaff = true;
    cs::GameSession::Setup(world, std::move(options));
    std::vector<cs::Register*> registers;
    world.FindComponents(registers, true);
    for (cs::Register* r : registers) r->GetNode().SetActive(true);
    std::vector<cs::ItemShelves*> shelves;
    world.FindComponents(shelves, true);
    for (cs::ItemShelves* s : shelves) s->GetNode().SetActive(true);
    std::vector<cs::StockBox*> stock;
    world.FindComponents(stock, true);
    for (cs::StockBox* s : stock) s->GetNode().SetActive(true);
    registerCount = static_cast<int>(registers.size());
    cs::CustomerManager* customers = world.FindComponent<cs::CustomerManager>();
    // A new shopper every second keeps the shop at its cap of 40 (a visit lasts longer than that).
    customers->customerRate = 1.0f;
    for (int i = 0; i < 60 * 600 && ActiveShoppers(world) < kShoppers; ++i) world.Step(kFrame);
    // Until steady: the money piles full (nobody collects them) and every pool grown to what the
    // shop keeps in flight.
    for (int i = 0; i < 60 * 60 * 15; ++i) world.Step(kFrame);
  }
  ~FullShop() {
    world.Clear();
    cs::ProcessContext::Reset();
  }

  std::shared_ptr<cs::MemorySettingsStore> store = std::make_shared<cs::MemorySettingsStore>();
  cs::World world;
  int registerCount = 0;
};

void BM_ShopStep(benchmark::State& state) {
  FullShop shop;
  std::vector<cs::AIWorker*> staff;
  shop.world.FindComponents(staff, false);
  std::vector<cs::MoneyPool*> piles;
  shop.world.FindComponents(piles, true);
  long long paidBefore = 0;
  for (const cs::MoneyPool* p : piles) paidBefore += p->PaidIn();
  const int shoppersAtStart = ActiveShoppers(shop.world);
  const auto before = cs::bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    shop.world.Step(kFrame);
    ++frames;
  }
  const auto allocations = cs::bench::AllocationCount() - before;
  long long paidAfter = 0;
  for (const cs::MoneyPool* p : piles) paidAfter += p->PaidIn();
  const double f = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / f;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["staff"] = static_cast<double>(staff.size());
  state.counters["registers"] = shop.registerCount;
  state.counters["shoppers"] = shoppersAtStart;
  state.counters["shoppersEnd"] = ActiveShoppers(shop.world);
  state.counters["paidIn/min"] = static_cast<double>(paidAfter - paidBefore) / (f * kFrame / 60.0);
}
BENCHMARK(BM_ShopStep)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
