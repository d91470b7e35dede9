// The whole shop in steady play, one 1/60 s frame per iteration (game logic, navigation and
// physics; nothing is drawn). Nobody touches the screen.
//
// BM_ShopStep, the crowd: the shop scene as the game builds it with all five staff hired, all
// three registers and every shelf and stock box open, and 40 shoppers in the shop (the tuning
// table's shopper cap raised to 40 for the measure, the spawn interval shortened to fill the
// shop, then 15 minutes of play before measuring). Beyond the shop's own maximum of shoppers the
// crowd ends in a standstill: the shoppers wait at the emptied shelves and stand so thick around
// them that the staff, a piece in their hands, do not get through to fill them (paidIn/min shows
// 0). So this measures the cost of a crowd standing and jostling, not of a shop selling.
//
// BM_FullShopStep, the shop a player ends with: a save with every addition bought, all five staff
// hired and every upgrade at the tuning table's maximum (the shopper count too), as the game loads
// it, with a shopper let in every second so that the shop stays at its shopper maximum (the tuned
// interval of 15 s never fills it); the shop plays until the shoppers reach their maximum, then 15
// minutes more before measuring. Its allocations are those of events, not of frames: a box the
// truck brings, a box being emptied at the station, a pooled shopper or box whose collider goes
// back into the physics world.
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

struct CrowdedShop {
  CrowdedShop() {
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
  ~CrowdedShop() {
    world.Clear();
    cs::ProcessContext::Reset();
  }

  std::shared_ptr<cs::MemorySettingsStore> store = std::make_shared<cs::MemorySettingsStore>();
  cs::World world;
  int registerCount = 0;
};

struct FullShop {
  FullShop() {
    using V = cs::LevelValues;
    cs::ProcessContext::Reset();
    cs::Settings::Install(store);
    const cs::LevelDesigner& table = cs::LevelDesigner::Instance();
    const auto set = [&](V::Entry entry, int value) { store->SetInt(V::Key(entry), value); };
    set(V::TutorialFlag, 1);
    set(V::CustomerPriceRate, table.levelMaxCustomerPriceRate);
    set(V::TruckLevel, table.levelMaxTruck);
    set(V::BoxStockCount, table.levelMaxStock);
    set(V::CustomerCount, table.levelMaxCustomerCount);
    for (V::Entry e = V::BackWorker1Work; e <= V::BackWorker3Work; e = static_cast<V::Entry>(e + 2)) {
      set(e, table.levelMaxBack);
      set(static_cast<V::Entry>(e + 1), table.levelMaxBackSpeed);
    }
    for (V::Entry e : {V::FrontWorker1Work, V::FrontWorker2Work}) {
      set(e, table.levelMaxFront);
      set(static_cast<V::Entry>(e + 1), table.levelMaxBackSpeed);
    }
    for (V::Entry e = V::ShelfBActive; e <= V::ShopExtensionActive; e = static_cast<V::Entry>(e + 2)) {
      set(e, 1);
      set(static_cast<V::Entry>(e + 1), 0);
    }
    set(V::PlantsShoppers, 0);
    set(V::ShopExtensionShoppers, 0);
    maxShoppers = cs::LevelDesigner::TruncateToCount(
        table.GetStates(cs::LevelDesigner::ObjectType::CustomerCount, table.levelMaxCustomerCount));
    cs::GameSession::Setup(world, {});
    // With the tuned interval (a shopper every 15 s) the full shop serves its shoppers faster than
    // they come, and holds two or three at a time; a shopper a second fills it to its maximum and,
    // as each visit ends, lets the next one in from the pool.
    world.FindComponent<cs::CustomerManager>()->customerRate = 1.0f;
    std::vector<cs::Register*> registers;
    world.FindComponents(registers, false);
    for (const cs::Register* r : registers) registerCount += r->GetNode().ActiveInHierarchy() ? 1 : 0;
    for (int i = 0; i < 60 * 60 * 20 && !reachedMax; ++i) {
      world.Step(kFrame);
      reachedMax = ActiveShoppers(world) >= maxShoppers;
    }
    for (int i = 0; i < 60 * 60 * 15; ++i) world.Step(kFrame);
  }
  ~FullShop() {
    world.Clear();
    cs::ProcessContext::Reset();
  }

  std::shared_ptr<cs::MemorySettingsStore> store = std::make_shared<cs::MemorySettingsStore>();
  cs::World world;
  int registerCount = 0;
  int maxShoppers = 0;
  bool reachedMax = false;
};

/// Steps the shop once per iteration and reports allocations, the cast and the takings.
void StepShop(benchmark::State& state, cs::World& world, int registerCount) {
  std::vector<cs::AIWorker*> staff;
  world.FindComponents(staff, false);
  std::vector<cs::MoneyPool*> piles;
  world.FindComponents(piles, true);
  long long paidBefore = 0;
  for (const cs::MoneyPool* p : piles) paidBefore += p->PaidIn();
  const int shoppersAtStart = ActiveShoppers(world);
  const auto before = cs::bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world.Step(kFrame);
    ++frames;
  }
  const auto allocations = cs::bench::AllocationCount() - before;
  long long paidAfter = 0;
  for (const cs::MoneyPool* p : piles) paidAfter += p->PaidIn();
  const double f = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / f;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["staff"] = static_cast<double>(staff.size());
  state.counters["registers"] = registerCount;
  state.counters["shoppers"] = shoppersAtStart;
  state.counters["shoppersEnd"] = ActiveShoppers(world);
  state.counters["paidIn/min"] = static_cast<double>(paidAfter - paidBefore) / (f * kFrame / 60.0);
}

void BM_FullShopStep(benchmark::State& state) {
  FullShop shop;
  if (!shop.reachedMax) state.SkipWithError("the shoppers never reached their maximum");
  state.counters["maxShoppers"] = shop.maxShoppers;
  StepShop(state, shop.world, shop.registerCount);
}
BENCHMARK(BM_FullShopStep)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_ShopStep(benchmark::State& state) {
  CrowdedShop shop;
  StepShop(state, shop.world, shop.registerCount);
}
BENCHMARK(BM_ShopStep)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
