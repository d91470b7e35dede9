// Routines: delays in scaled game time, order, and ending with their owner.
#include <gtest/gtest.h>

#include <string>

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// Adds its character before each wait, so the first one appears during Start, and one last delay
// follows the final character before the routine ends. The string is held by reference and has to
// outlive the running routine.
Routine Ticker(std::string& out, char c, int times, float gap) {
  for (int i = 0; i < times; ++i) {
    out += c;
    co_await Delay(gap);
  }
}

TEST(Routine, RunsAtOnceThenResumesAfterDelaysInScaledTime) {
  World world;
  world.SetTimeScale(2.0f);
  std::string out;
  world.Routines().Start(Ticker(out, 'a', 3, 0.1f));
  EXPECT_EQ(out, "a");
  world.Step(0.04f);  // 0.08 game seconds
  EXPECT_EQ(out, "a");
  world.Step(0.01f);  // 0.10
  EXPECT_EQ(out, "aa");
  // 20 frames of 0.05 at double speed are 2 game seconds, enough for the third character and the
  // closing delay.
  world.StepFrames(20, 0.05f);
  EXPECT_EQ(out, "aaa");
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST(Routine, DueRoutinesResumeInTheOrderTheyBecameDue) {
  World world;
  std::string out;
  world.Routines().Start(Ticker(out, 'x', 2, 0.30f));
  world.Routines().Start(Ticker(out, 'y', 2, 0.10f));
  world.Step(0.5f);  // both due in this frame: y (0.1) became due before x (0.3)
  EXPECT_EQ(out, "xyyx");
}

TEST(Routine, EndsWithItsOwnerAndIsNeverResumedAfter) {
  World world;
  std::string out;
  Node& owner = world.CreateNode("station");
  world.Routines().Start(Ticker(out, 'o', 10, 0.1f), &owner);
  world.Step(0.1f);
  owner.Destroy();
  // Carries out the deferred destruction without letting game time pass. The 3 seconds that follow
  // would be ample for the remaining ticks if the routine were still alive.
  world.Step(0.0f);
  const std::string before = out;
  world.StepFrames(30, 0.1f);
  EXPECT_EQ(out, before);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine Thrower(int& reached) {
  co_await Delay(0.1f);
  reached = 1;
  throw std::runtime_error("boom");
}

TEST(Routine, AnExceptionEndsTheRoutineOnly) {
  World world;
  int reached = 0;
  world.Routines().Start(Thrower(reached));
  // 0.12 seconds in total, just past the 0.1 delay, so the throw happens inside a step and must
  // not leave it.
  world.StepFrames(12, 0.01f);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace cs
