// Item boxes under load: 1,000 pieces across 20 boxes, every piece popped and stacked into the
// next box every frame, with the re-layouts the pops cause. Reports the time per frame (one
// iteration = one frame: all pops, all stacks, one World::Step) and allocs/frame, the heap
// allocations per frame in steady state (goal: 0).
//
//   BM_StackPopReLay        — every box has room: pops by item, by kind and from the top, the
//                             column and list re-layouts, 1,000 jumps started (each finishing
//                             the previous frame's jump of that piece, landing callbacks and
//                             the landing squash of each piece's look, all).
//   BM_StackPopWithTurnAway — boxes a little too small: some arrivals are turned away, jump back
//                             to the object pool and are taken out of it again (the pool's
//                             activation round trip is part of the frame).
//   BM_MovesPerFrame/N      — the game's pace: 20 boxes of N pieces each in 5 columns, one piece
//                             a frame moves from every box to the next (the latest arrival, the
//                             top piece of a column taken by item, or the piece under it, in
//                             turn). The time per frame should not grow with N. (Taking by kind
//                             re-lays the whole box as one column by design; the game does it
//                             only with the few pieces a worker carries.)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocCounter.h"
#include "core/PoolManager.h"
#include "goods/ItemBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr int kBoxes = 20;
constexpr int kItems = 1000;
constexpr int kPointsPerBox = 5;

class BenchBox : public cs::ItemBox {
 public:
  using cs::ItemBox::AddOnMoveItem;
};

struct Shop {
  explicit Shop(int capacity) {
    cs::ProcessContext::Reset();
    for (int b = 0; b < kBoxes; ++b) {
      cs::Node& root = world.NewNode("Box");
      root.SetLocalPosition({static_cast<float>(b) * 3.0f, 0, 0});
      auto& box = root.AddComponent<BenchBox>();
      box.itemHeight = 0.3f;
      box.maxItemCount.SetValue(capacity);
      for (int p = 0; p < kPointsPerBox; ++p) {
        cs::Node& point = world.NewNode("Point", &root);
        point.SetLocalPosition({0, 0, static_cast<float>(p) * 0.5f});
        box.itemPoints.push_back(&point);
      }
      box.AddOnAddItem([this] { ++added; });
      box.AddOnChangeItemCount([this] { ++counted; });
      box.AddOnSubtractItem([this] { ++subtracted; });
      box.AddOnMoveItem([this] { ++moved; });
      world.Spawn(root);
      boxes.push_back(&box);
    }
    for (int i = 0; i < kItems; ++i) {
      cs::Node& node = world.CreateNode("Piece");
      auto& item = node.AddComponent<cs::Item>();
      item.myID = i % 3;
      item.look = &world.CreateNode("Look", &node);  // every landing squashes it, as the goods do
      boxes[static_cast<std::size_t>(i % kBoxes)]->StackItem(&item, nullptr);
    }
    prototype = &world.CreateNode("Piece");
    prototype->SetActive(false);
    moving.reserve(kItems);
  }
  ~Shop() { cs::ProcessContext::Reset(); }

  void Frame() {
    moving.clear();
    // Pieces turned away last time come back out of the pool.
    while (cs::Node* back = cs::PoolManager::InstantiateObject(*prototype, true, false)) {
      moving.push_back(back->GetComponent<cs::Item>());
    }
    for (BenchBox* box : boxes) {
      if (box->MyItemCount() == 0) continue;
      // The bottom piece of the first column: the pieces above it drop a level.
      cs::Node* bottom = box->itemPoints[0]->ChildCount() > 0 ? box->itemPoints[0]->Child(0) : nullptr;
      if (cs::Item* item = bottom != nullptr ? box->ItemPop(bottom->GetComponent<cs::Item>()) : nullptr) {
        moving.push_back(item);
      }
      // The latest piece of one kind: the rest re-lay by list position.
      if (cs::Item* item = box->ItemPop(static_cast<int>(moving.size() % 3))) moving.push_back(item);
      while (cs::Item* item = box->ItemPop()) moving.push_back(item);
    }
    for (std::size_t i = 0; i < moving.size(); ++i) {
      boxes[(i + 1) % boxes.size()]->StackItem(
          moving[i], [this] { ++landed; }, 0.5f, 3.0f);
    }
    world.Step(1.0f / 60.0f);
  }

  cs::World world;
  std::vector<BenchBox*> boxes;
  std::vector<cs::Item*> moving;
  cs::Node* prototype = nullptr;
  std::int64_t added = 0, counted = 0, subtracted = 0, moved = 0, landed = 0;
};

void Run(benchmark::State& state, int capacity) {
  Shop shop(capacity);
  for (int i = 0; i < 120; ++i) shop.Frame();  // warm up: buffers, tween slots, pool queue
  const auto before = cs::bench::AllocationCount();
  const auto landedBefore = shop.landed;
  std::int64_t frames = 0;
  std::size_t moved = 0;
  for (auto _ : state) {
    shop.Frame();
    moved += shop.moving.size();
    ++frames;
  }
  const double f = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(cs::bench::AllocationCount() - before) / f;
  state.counters["stacked/frame"] = static_cast<double>(moved) / f;
  state.counters["landed/frame"] = static_cast<double>(shop.landed - landedBefore) / f;
  state.counters["tweens"] = static_cast<double>(shop.world.Tweens().ActiveCount());
}

void BM_StackPopReLay(benchmark::State& state) { Run(state, 80); }
BENCHMARK(BM_StackPopReLay)->Unit(benchmark::kMillisecond);

void BM_StackPopWithTurnAway(benchmark::State& state) { Run(state, 45); }
BENCHMARK(BM_StackPopWithTurnAway)->Unit(benchmark::kMillisecond);

void BM_MovesPerFrame(benchmark::State& state) {
  cs::ProcessContext::Reset();
  const int perBox = static_cast<int>(state.range(0));
  cs::World world;
  std::vector<BenchBox*> boxes;
  for (int b = 0; b < kBoxes; ++b) {
    cs::Node& root = world.NewNode("Box");
    root.SetLocalPosition({static_cast<float>(b) * 3.0f, 0, 0});
    auto& box = root.AddComponent<BenchBox>();
    box.itemHeight = 0.3f;
    box.maxItemCount.SetValue(perBox * 2);
    for (int p = 0; p < kPointsPerBox; ++p) {
      cs::Node& point = world.NewNode("Point", &root);
      point.SetLocalPosition({0, 0, static_cast<float>(p) * 0.5f});
      box.itemPoints.push_back(&point);
    }
    world.Spawn(root);
    boxes.push_back(&box);
  }
  for (int i = 0; i < perBox * kBoxes; ++i) {
    cs::Node& node = world.CreateNode("Piece");
    auto& item = node.AddComponent<cs::Item>();
    item.myID = i % 3;
    boxes[static_cast<std::size_t>(i % kBoxes)]->StackItem(&item, nullptr);
  }
  std::int64_t frame = 0;
  std::vector<cs::Item*> moving;
  moving.reserve(kBoxes);
  const auto step = [&] {
    moving.clear();
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      BenchBox& box = *boxes[b];
      cs::Item* item = nullptr;
      cs::Node& column = *box.itemPoints[static_cast<std::size_t>(frame) % box.itemPoints.size()];
      const std::size_t height = column.ChildCount();
      switch ((frame + static_cast<std::int64_t>(b)) % 3) {
        case 0:
          item = box.ItemPop();
          break;
        case 1:
          if (height > 0) item = box.ItemPop(column.Child(height - 1)->GetComponent<cs::Item>());
          break;
        default:  // the piece under the top one: the top one drops a level
          if (height > 1) item = box.ItemPop(column.Child(height - 2)->GetComponent<cs::Item>());
      }
      if (item != nullptr) moving.push_back(item);
    }
    for (std::size_t i = 0; i < moving.size(); ++i) boxes[(i + 1) % boxes.size()]->StackItem(moving[i], nullptr, 0.5f);
    world.Step(1.0f / 60.0f);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) step();  // warm up: every box has pieces in flight
  const auto before = cs::bench::AllocationCount();
  std::size_t moved = 0;
  for (auto _ : state) {
    step();
    moved += moving.size();
  }
  const double f = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(cs::bench::AllocationCount() - before) / f;
  state.counters["moved/frame"] = static_cast<double>(moved) / f;
  state.counters["pieces"] = perBox * kBoxes;
  cs::ProcessContext::Reset();
}
BENCHMARK(BM_MovesPerFrame)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
