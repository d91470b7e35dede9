// The sound mixer's audio path: one 512-frame chunk (what the desktop queues at a time) with the
// background tune playing, and with the tune and all eight effect voices sounding. Reports the
// time per chunk and allocs/chunk, the heap allocations per chunk in steady state (goal: 0); a
// chunk holds 23 ms of sound, so anything near that would starve the device.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/audio/SoundMixer.h"
#include "platform/context/ProcessContext.h"

namespace {

constexpr std::size_t kChunk = 512;

void MixChunks(benchmark::State& state, bool effects) {
  cs::ProcessContext::Reset();
  cs::SoundMixer mixer;
  mixer.PlayMusic();
  std::vector<float> out(kChunk);
  mixer.Mix(out.data(), out.size());
  int chunks = 0;
  const auto before = cs::bench::AllocationCount();
  for (auto _ : state) {
    // Keep every voice busy: every other chunk, new effects take the oldest voices.
    if (effects && chunks % 2 == 0) {
      for (int e = 0; e < cs::SoundMixer::kEffects; ++e) mixer.Play(static_cast<cs::SoundEffect>(e));
    }
    mixer.Mix(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    ++chunks;
  }
  const double n = chunks > 0 ? chunks : 1;
  state.counters["allocs/chunk"] = static_cast<double>(cs::bench::AllocationCount() - before) / n;
  state.counters["voices"] = mixer.Sounding();
}

void BM_MixTune(benchmark::State& state) { MixChunks(state, false); }
void BM_MixTuneAndEightVoices(benchmark::State& state) { MixChunks(state, true); }

}  // namespace

BENCHMARK(BM_MixTune);
BENCHMARK(BM_MixTuneAndEightVoices);
BENCHMARK_MAIN();
