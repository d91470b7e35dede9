// Animators and scripted input in steady state: cost per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"

namespace {

// Receives the clip events on the actor's own node. It only counts them, so the receiver adds next
// to nothing to the measured frame.
class Hearer : public cs::Component, public cs::AnimationEventReceiver {
 public:
  int heard = 0;
  void OnAnimationEvent(std::string_view) override { ++heard; }
};

void BM_Animators200(benchmark::State& state) {
  cs::World world;
  const int bob = cs::Animator::StringToHash("Bob");
  const int push = cs::Animator::StringToHash("PushTrigger");
  for (int i = 0; i < 200; ++i) {
    // The child names have to match the paths used by the clip's keys below: "Body" is a direct
    // child, and "Box/Lid" is a child of a child.
    cs::Node& n = world.CreateNode("actor");
    world.CreateNode("Body", &n);
    world.CreateNode("Lid", &world.CreateNode("Box", &n));
    n.AddComponent<Hearer>();
    auto& a = n.AddComponent<cs::Animator>();
    cs::AnimationClip walk("Walk", 0.5f, true);
    walk.AddKey("Body", cs::AnimationClip::Channel::LocalPosition, 0, {0, 0, 0})
        .AddKey("Body", cs::AnimationClip::Channel::LocalPosition, 0.25f, {0, 0.1f, 0})
        .AddKey("Body", cs::AnimationClip::Channel::LocalPosition, 0.5f, {0, 0, 0})
        .AddKey("Box/Lid", cs::AnimationClip::Channel::LocalEuler, 0, {0, 0, 0})
        .AddKey("Box/Lid", cs::AnimationClip::Channel::LocalEuler, 0.5f, {90, 0, 0})
        .AddEvent(0.1f, "Step")
        .AddEvent(0.35f, "Step");
    a.AddClip(walk);
    a.AddClip({"Press", 0.2f});
    a.AddTransition("", "Press", "PushTrigger");
    a.SetEventHandler("Step", [] {});
    // The hashes are computed once, outside the loop, and captured as two ints, so the pose step
    // handles no strings while frames are being timed.
    a.AddPoseStep([bob, push](cs::Animator& an, float) {
      an.SetFloat(bob, an.NormalizedTime());
      an.ConsumeTrigger(push);
    });
    // Nothing here sets "PushTrigger", the trigger the transition to "Press" names. The pose step
    // therefore tries to consume an unset trigger, while "Other" is set but named by no
    // transition.
    a.SetTrigger("Other");
  }
  // The counter is read only after these 60 frames, which keeps the allocations of building 200
  // actors and their first frames out of the result.
  world.StepFrames(60);
  const auto before = cs::bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_Animators200)->Unit(benchmark::kMicrosecond);

void BM_ScriptedDragAndKeys(benchmark::State& state) {
  cs::World world;
  auto& input = world.AddSystem<cs::Input>();
  std::string text;
  // Parsed once, before timing starts: 20,000 rounds of four commands give a script of 80,000
  // commands.
  for (int i = 0; i < 20000; ++i) text += "drag 0 0 500 300 1\nkey w\ntap 5 5\nwait 0.1\n";
  world.AddSystem<cs::ScriptedInput>(input, cs::InputScript::Parse(text, "bench"));
  world.StepFrames(120);
  const auto before = cs::bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    // Keeps the compiler from dropping the pointer read, whose result is otherwise unused.
    benchmark::DoNotOptimize(input.PointerPosition());
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(cs::bench::AllocationCount() - before) / static_cast<double>(steps);
}
// The script is finite, so the iteration count is fixed instead of left to the library: 1,000,000
// frames of 1/60 s come to about 16,667 s of game time.
BENCHMARK(BM_ScriptedDragAndKeys)->Unit(benchmark::kMicrosecond)->Iterations(1000000);

}  // namespace

BENCHMARK_MAIN();
