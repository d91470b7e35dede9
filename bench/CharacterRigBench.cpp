// The characters' rigs in steady state: 25 figures (the player, 4 staff, 20 shoppers) walking,
// stopping, carrying and working at stations, their clips and pose steps run by the world's
// frame. Cost per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocCounter.h"
#include "content/CharacterRig.h"
#include "platform/animation/Animator.h"
#include "platform/scene/World.h"

namespace {

constexpr int kFigures = 25;

void BM_CharacterRigs25(benchmark::State& state) {
  cs::World world;
  std::vector<cs::Animator*> animators;
  const cs::CharacterRig::Look look{{0.2f, 0.5f, 0.9f, 1}, {0.2f, 0.2f, 0.3f, 1}, {0.9f, 0.7f, 0.6f, 1},
                                    {0.3f, 0.2f, 0.1f, 1}, cs::CharacterRig::Top::Cap, {0.9f, 0.2f, 0.2f, 1},
                                    {0.2f, 0.6f, 0.3f, 1}, 1.0f, 1.0f};
  for (int i = 0; i < kFigures; ++i) {
    cs::Node& n = world.NewNode("Figure");
    animators.push_back(&cs::CharacterRig::Build(world, n, look));
    world.Spawn(n);
  }
  const int walk = cs::Animator::StringToHash("Walk");
  const int carry = cs::Animator::StringToHash("Carry");
  const int mode = cs::Animator::StringToHash("Mode");
  for (cs::Animator* a : animators) {
    a->SetFloat("Walk", 1.0f);
    a->SetBool("Carry", false);
    a->SetInteger("Mode", 0);
  }
  world.StepFrames(60);
  const auto before = cs::bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    // Every figure changes what it does every few seconds, each at its own phase.
    for (int i = 0; i < kFigures; ++i) {
      const int phase = static_cast<int>((steps + i * 37) / 90) % 4;
      animators[static_cast<std::size_t>(i)]->SetFloat(walk, phase < 2 ? 1.0f + 0.2f * (2.0f + static_cast<float>(i % 3)) : 1.0f);
      animators[static_cast<std::size_t>(i)]->SetBool(carry, phase == 1);
      animators[static_cast<std::size_t>(i)]->SetInteger(mode, phase == 3 ? 101 : 0);
    }
    world.Step(1.0f / 60.0f);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_CharacterRigs25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
