// The bot's two-hour run on a fresh shop, one iteration: the greedy player bot plays through
// input from a fresh save for two hours of game time, with the pacing report watching. Reports
// the game seconds simulated per wall-clock second (`speed`) and the milestones as counters
// (-1 when not reached); the run is marked as an error when a target is missed: first sale
// 90 s, first hire 5 min, every addition within 2 h, no gap between purchases over 5 min.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/PacingReport.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRun = 2.0 * 60.0 * 60.0;

void BM_BotTwoHours(benchmark::State& state) {
  for (auto _ : state) {
    cs::ProcessContext::Reset();
    cs::Settings::Install(std::make_shared<cs::MemorySettingsStore>());
    cs::World world;
    cs::GameSession::Options options;
    options.bot = true;
    cs::GameSession::Setup(world, std::move(options));
    cs::PacingReport& report = world.AddSystem<cs::PacingReport>();
    const auto start = std::chrono::steady_clock::now();
    while (world.Time() < kRun) world.StepFrames(60, kFrame);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const cs::PacingReport::Milestones m = report.Summary();
    state.counters["speed"] = world.Time() / wall;
    state.counters["first_sale"] = m.firstSale.value_or(-1);
    state.counters["first_hire"] = m.firstHire.value_or(-1);
    state.counters["tutorial_done"] = m.tutorialDone.value_or(-1);
    state.counters["all_additions"] = m.allAdditions.value_or(-1);
    state.counters["longest_gap"] = m.longestGap;
    std::string missed;
    if (!m.firstSale || *m.firstSale > 90) missed += " first_sale";
    if (!m.firstHire || *m.firstHire > 300) missed += " first_hire";
    if (!m.allAdditions || *m.allAdditions > kRun) missed += " all_additions";
    if (m.longestGap > 300) missed += " longest_gap";
    world.Clear();
    cs::ProcessContext::Reset();
    if (!missed.empty()) state.SkipWithError(("missed:" + missed).c_str());
  }
}
BENCHMARK(BM_BotTwoHours)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
