// Back yard and shelves in steady play: 3 stock boxes and 3 shelves, 6 workers standing in them
// (3 fetching, 3 shelving), pieces cycled shelf -> stock box so the loop never runs dry, plus the
// queries the staff and shopper logic ask every frame, in their buffer-filling forms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "characters/Worker.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBox.h"
#include "goods/StockBoxManager.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "progression/LevelDesigner.h"

namespace {

class BenchWorker : public cs::Worker {};

// The fixture. Index k stands for the same goods kind in stock, shelves, fetchers and shelvers,
// and Frame() relies on that to pair them up.
struct Shop {
  Shop() {
    // The context is process-wide, so it is reset here before the table is registered and again in
    // the destructor. The destructor's body runs before the members are destroyed, so that second
    // reset happens while the world still exists.
    cs::ProcessContext::Reset();
    auto table = std::make_shared<cs::LevelDesigner>();
    table->getItemSpeed = 20.0f;
    cs::LevelDesigner::SetInstance(table);
    world.AddSystem<cs::PhysicsWorld>();
    for (int k = 0; k < cs::kGoodsKinds; ++k) {
      // Kinds lie 10 apart along z and shelves 20 away in x, far more than the 3-wide trigger
      // areas, so a worker standing in one container's area is in no other.
      stock.push_back(&Container<cs::StockBox>("Stock", k, {0, 0, 10.0f * k}));
      shelves.push_back(&Container<cs::ItemShelves>("Shelf", k, {20, 0, 10.0f * k}));
      // Each kind has 150 pieces in total, so a limit of 200 leaves room even if all of them end
      // up in one container.
      stock.back()->maxItemCount.SetValue(200);
      shelves.back()->maxItemCount.SetValue(200);
    }
    stockManager = &world.CreateNode("StockManager").AddComponent<cs::StockBoxManager>();
    // The manager gets its list before Init() is called; the shelves manager below follows the
    // same order.
    stockManager->stockBoxes = stock;
    stockManager->Init();
    shelvesManager = &world.CreateNode("ShelvesManager").AddComponent<cs::ShelvesManager>();
    shelvesManager->shelves = shelves;
    shelvesManager->Init();
    for (int k = 0; k < cs::kGoodsKinds; ++k) {
      for (int i = 0; i < 150; ++i) {
        auto& item = world.CreateNode("Piece").AddComponent<cs::Item>();
        item.myID = k;
        stock[k]->AddItem(&item, nullptr, 0.0f);
      }
      // Workers are placed at their container's own position and never told to walk, so the
      // benchmark measures the transfer of goods and not movement.
      fetchers.push_back(&Worker(stock[k]->GetNode().Position()));
      shelvers.push_back(&Worker(shelves[k]->GetNode().Position()));
    }
    // 150 pieces of each of the 3 kinds make 450, so 1,000 slots are enough for either query
    // buffer to be refilled every frame without growing. The 8 slots for open shelves likewise
    // cover all 3.
    backYard.reserve(1000);
    onShelves.reserve(1000);
    open.reserve(8);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);  // arrivals
  }
  ~Shop() { cs::ProcessContext::Reset(); }

  // Builds a stock box or a shelf, whichever type is given. The kind, trigger area and four item
  // points are all set before Spawn(), so the container enters the world complete.
  template <class Box>
  Box& Container(const char* name, int kind, const glm::vec3& at) {
    cs::Node& root = world.NewNode(std::string(name) + std::to_string(kind));
    root.SetPosition(at);
    auto& box = root.AddComponent<Box>();
    box.myID = kind;
    auto& area = root.AddComponent<cs::BoxCollider>();
    area.size = {3, 2, 3};
    area.isTrigger = true;
    for (int p = 0; p < 4; ++p) box.itemPoints.push_back(&world.NewNode("Point", &root));
    world.Spawn(root);
    return box;
  }

  BenchWorker& Worker(const glm::vec3& at) {
    cs::Node& root = world.NewNode("Worker");
    root.SetPosition(at);
    auto& w = root.AddComponent<BenchWorker>();
    w.col = &root.AddComponent<cs::CapsuleCollider>();
    cs::Node& carried = world.NewNode("Carried", &root);
    auto& box = carried.AddComponent<cs::ItemBox>();
    box.itemPoints.push_back(&world.NewNode("Hands", &carried));
    // This limit is the size of one load: a fetcher hands over only when its box is full, so 30
    // pieces change hands at once.
    box.maxItemCount.SetValue(30);
    w.myBox = &box;
    world.Spawn(root);
    return w;
  }

  // One frame of the closed cycle: stock box, fetcher, shelver, shelf and back to the stock box.
  // The handover and the shoppers' part are done here by hand; the workers' own fetching and
  // shelving is left to world.Step().
  void Frame() {
    for (int k = 0; k < cs::kGoodsKinds; ++k) {
      // A fetcher with a full box hands its load over to the shelver of its kind.
      cs::Worker* f = fetchers[k];
      cs::Worker* s = shelvers[k];
      // Waiting for an empty shelver makes the whole load fit, as both boxes hold 30. The pop loop
      // ends when ItemPop() returns null.
      if (f->IsBoxMax() && s->MyItemCount() == 0) {
        while (cs::Item* item = f->myBox->ItemPop()) s->StackItem(item, nullptr, 0.3f);
      }
      // Shoppers take pieces off the shelves; they go back into the stock box.
      while (shelves[k]->MyItemCount() > 10) {
        cs::Item* item = shelves[k]->ItemPop(shelves[k]->MyItems().front());
        stock[k]->AddItem(item, nullptr, 0.5f, 3.0f);
      }
    }
    // Must come before GetMinCountShelves(), which takes the backYard list filled here as its
    // input.
    stockManager->BackYardItems(backYard);
    shelvesManager->ShelvesItems(onShelves);
    shelvesManager->ActiveShelves(open);
    picked = shelvesManager->GetMinCountShelves(backYard);
    allMax = stockManager->IsAllMax();
    world.Step(1.0f / 60.0f);
  }

  // Declared first and so destroyed last. The pointers below refer to nodes and components made in
  // this world and own nothing.
  cs::World world;
  std::vector<cs::StockBox*> stock;
  std::vector<cs::ItemShelves*> shelves;
  std::vector<cs::Worker*> fetchers, shelvers;
  cs::StockBoxManager* stockManager = nullptr;
  cs::ShelvesManager* shelvesManager = nullptr;
  std::vector<cs::Item*> backYard, onShelves;
  std::vector<cs::ItemShelves*> open;
  cs::ItemShelves* picked = nullptr;
  bool allMax = false;
};

void BM_BackYardAndShelves(benchmark::State& state) {
  Shop shop;
  // 600 frames are 10 s of game time, enough for the cycle to get going and the buffers to reach
  // their working size.
  for (int i = 0; i < 600; ++i) shop.Frame();  // warm up
  std::int64_t placed = 0;
  // Subscribed after the warm-up, so only pieces shelved in timed frames are counted, and before
  // the allocation counter is read, so that the subscriptions themselves are not.
  for (auto& s : shop.shelves) s->OnAddShelvesItem += [&placed] { ++placed; };
  const auto before = cs::bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    shop.Frame();
    ++frames;
  }
  const double f = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(cs::bench::AllocationCount() - before) / f;
  state.counters["shelved/frame"] = static_cast<double>(placed) / f;
  // This and the next counter are snapshots taken after the last frame, not averages like the two
  // above.
  state.counters["backYard"] = static_cast<double>(shop.backYard.size());
  state.counters["fetched"] = static_cast<double>(shop.fetchers[0]->MyItemCount());
}
BENCHMARK(BM_BackYardAndShelves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
