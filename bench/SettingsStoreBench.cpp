// Settings store: the cost of a durable save, and that the per-frame Tick allocates nothing.
//
// The save folder is under the system temp folder, so the figure is that of the disk behind it.
// Times are wall-clock (UseRealTime): a flush spends most of its time waiting in fsync, which
// CPU time would not see.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "AllocCounter.h"
#include "platform/storage/FileSettingsStore.h"

namespace {

std::filesystem::path BenchFolder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() / fmt::format("cornershop-settings-bench-{}-{}", name, ::getpid());
  std::filesystem::remove_all(folder);
  return folder;
}

// A save shaped like the game's: mostly level values, a few floats and saved generator states.
void FillLikeAGame(cs::SettingsStore& store, int keys) {
  for (int i = 0; i < keys; ++i) {
    switch (i % 10) {
      case 8:
        store.SetFloat(fmt::format("Volume_{}", i), 0.75f + static_cast<float>(i) * 0.001f);
        break;
      case 9:
        store.SetString(fmt::format("RandomState_{}", i),
                        fmt::format(R"({{"s0":{},"s1":{},"s2":{},"s3":{}}})", -123456789 + i, 362436069, 521288629, 88675123));
        break;
      default:
        store.SetInt(fmt::format("Upgrade_Level_ExWait_30_id{}", i), i * 37);
        break;
    }
  }
}

void BM_FlushTwoHundredKeys(benchmark::State& state) {
  const auto folder = BenchFolder("flush");
  auto store = cs::FileSettingsStore::Open(folder);
  FillLikeAGame(*store, 200);
  if (!store->Flush()) state.SkipWithError("the first flush failed");
  int coins = 0;
  for (auto _ : state) {
    store->SetInt("Money_id0", ++coins);  // one real change, so every flush writes the file
    if (!store->Flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store->FilePath()));
  store.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FlushTwoHundredKeys)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_TickBetweenFlushes(benchmark::State& state) {
  const auto folder = BenchFolder("tick");
  auto store = cs::FileSettingsStore::Open(folder);
  FillLikeAGame(*store, 200);
  const std::uint64_t before = cs::bench::AllocationCount();
  std::uint64_t ticks = 0;
  for (auto _ : state) {
    store->Tick(1e-9);  // a frame that does not reach the flush interval
    ++ticks;
  }
  state.counters["allocs_per_tick"] =
      static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(ticks);
  store.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TickBetweenFlushes);

}  // namespace

BENCHMARK_MAIN();
