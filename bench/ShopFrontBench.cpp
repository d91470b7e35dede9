// The shop front in steady play, on the shop scene as the game builds it: every shelf and all
// three registers open, each register staffed, shoppers capped at 40 and arriving every half
// second, so 40 shoppers walk, take goods, queue and are served while their money flies into the
// piles (physics, crowd, state machines, tweens). The shelves are kept stocked from the pools;
// sold pieces and leaving shoppers return to their pools, so steady play makes nothing new.
// Reports time and allocations per frame (goals: ≤ 1 ms, 0). Measured (release, this kind of
// machine): about 53 µs a frame with 40 shoppers. The allocations left come from the keyed random
// streams, which save their state as JSON on every draw (one draw per piece sold, one plus one per
// wanted piece for each new shopper's list), and from a re-used shopper's collider joining the
// physics world again; every other frame allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "app/GameSession.h"
#include "characters/CustomerManager.h"
#include "characters/Worker.h"
#include "content/LevelValues.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "core/TemplateRegistry.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemShelves.h"
#include "goods/MoneyPool.h"
#include "goods/ShelvesManager.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelDesigner.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"

namespace {

constexpr int kShoppers = 40;
constexpr int kShelfStock = 12;

class BenchStaff : public cs::Worker {};

struct Front {
  Front() {
    cs::ProcessContext::Reset();
    auto store = std::make_shared<cs::MemorySettingsStore>();
    store->SetInt(cs::LevelValues::Key(cs::LevelValues::CustomerCount), kShoppers);
    store->SetInt(cs::LevelValues::Key(cs::LevelValues::TutorialFlag), 1);
    cs::Settings::Install(store);
    // The shipped table caps the shopper level at 14; this shop takes 40.
    auto table = std::make_shared<cs::LevelDesigner>(cs::LevelDesigner::Instance());
    table->levelMaxCustomerCount = kShoppers;
    cs::LevelDesigner::SetInstance(table);
    cs::GameSession::Setup(world, {});
    customers = world.FindComponent<cs::CustomerManager>(true);
    customers->customerRate = 0.5f;
    registers = world.FindComponent<cs::RegisterManager>(true);
    shelves = world.FindComponent<cs::ShelvesManager>(true);
    for (cs::ItemShelves* shelf : shelves->shelves) shelf->GetNode().SetActive(true);
    for (int k = 0; k < cs::kGoodsKinds; ++k) {
      pieces[k] = &cs::TemplateRegistry::Build(cs::Templates::PieceName(k), world).GetComponent<cs::Item>()->GetNode();
    }
    for (cs::Register* reg : registers->registers) {
      reg->GetNode().SetActive(true);
      reg->myMoneyPool->GetNode().SetActive(true);
      cs::Node& n = world.NewNode("Staff");
      n.SetPosition(reg->standPoint->Position());
      auto& staff = n.AddComponent<BenchStaff>();
      staff.col = &n.AddComponent<cs::CapsuleCollider>();
      world.Spawn(n);
      registers->SetAutoWorker(&staff);
    }
  }
  ~Front() {
    world.Clear();
    cs::ProcessContext::Reset();
  }

  void Frame() {
    for (cs::ItemShelves* shelf : shelves->shelves) {
      while (shelf->MyItemCount() < kShelfStock) {
        cs::Node* piece = cs::PoolManager::InstantiateObject(*pieces[shelf->myID], true, true);
        shelf->StackItem(piece->GetComponent<cs::Item>(), nullptr, 0.0f);
      }
    }
    world.Step(1.0f / 60.0f);
  }

  long long Sold() const {
    long long sold = 0;
    for (const cs::Register* reg : registers->registers) sold += reg->SoldPieces();
    return sold;
  }

  cs::World world;
  cs::CustomerManager* customers = nullptr;
  cs::RegisterManager* registers = nullptr;
  cs::ShelvesManager* shelves = nullptr;
  cs::Node* pieces[cs::kGoodsKinds] = {};
};

void BM_ShopFront40Shoppers3StaffedRegisters(benchmark::State& state) {
  Front front;
  // Warm up: 40 shoppers made and the first of them served and gone (10 minutes of game time).
  for (int i = 0; i < 60 * 600; ++i) front.Frame();
  const long long soldBefore = front.Sold();
  const auto before = cs::bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    front.Frame();
    ++frames;
  }
  const double f = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(cs::bench::AllocationCount() - before) / f;
  state.counters["shoppers"] = static_cast<double>(front.customers->ActiveCustomers().size());
  state.counters["made"] = static_cast<double>(front.customers->AllCustomers().size());
  state.counters["sold/min"] = static_cast<double>(front.Sold() - soldBefore) / (f / 3600.0);
}
BENCHMARK(BM_ShopFront40Shoppers3StaffedRegisters)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
