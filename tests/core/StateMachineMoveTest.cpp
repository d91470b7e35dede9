/*
 * Checks StateMachineMove, which keeps lists of enter, stay and exit callbacks per state id and
 * runs them on a change of mode and on each frame. Register fills a state with callbacks that
 * write to the log, so the order of calls can be compared as a list. ChangeMode acts at once,
 * while the stay callbacks wait for a world step. An id without a registered state leads to the
 * do-nothing state, DummyID.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/StateMachineMove.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

class StateMachineMoveTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessContext::Reset(); }

  /// Registers state `id` with callbacks that log "<id>.enter" / "<id>.stay" / "<id>.exit".
  void Register(int id) {
    machine.AddEvents(
        id, [this, id] { log.push_back(std::to_string(id) + ".enter"); },
        [this, id] { log.push_back(std::to_string(id) + ".stay"); },
        [this, id] { log.push_back(std::to_string(id) + ".exit"); });
  }

  World world;
  // The initializer uses `world`, so `world` has to stay declared above it. Both are built with
  // the fixture, before SetUp runs.
  StateMachineMove& machine = world.CreateNode("Actor").AddComponent<StateMachineMove>();
  std::vector<std::string> log;
};

TEST_F(StateMachineMoveTest, FreshMachineRunsOnlyTheConstantStayEachFrame) {
  // No mode is ever entered, so over two frames only the constant stay is logged, once per frame;
  // the constant enter and exit stay silent.
  machine.AddConstantEvents([&] { log.push_back("const.enter"); }, [&] { log.push_back("const.stay"); },
                            [&] { log.push_back("const.exit"); });
  EXPECT_EQ(machine.currentID(), StateMachine::DummyID);
  world.StepFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"const.stay", "const.stay"}));
}

TEST_F(StateMachineMoveTest, ChangeModeRunsOldExitThenNewEnterWithTheNewIdAlreadyCurrent) {
  Register(1);
  machine.AddEvents(2, [&] { log.push_back("2.enter"); }, nullptr, nullptr);
  // A second registration for id 1 adds to its exit list. It logs the id it sees, and "1.exit sees
  // 2" shows that the new id is written before the old state's exit callbacks run.
  machine.AddEvents(1, nullptr, nullptr, [&] { log.push_back("1.exit sees " + std::to_string(machine.currentID())); });
  machine.ChangeMode(1);
  log.clear();

  machine.ChangeMode(2);
  EXPECT_EQ(machine.currentID(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"1.exit", "1.exit sees 2", "2.enter"}));
}

TEST_F(StateMachineMoveTest, ChangeModeEdgeCases) {
  struct Case {
    const char* name;
    int from;
    int to;
    int expectedID;
    std::vector<std::string> expectedLog;
  };
  // In the first row the machine leaves state 1 for the unregistered 5: 1.exit runs, the id ends
  // as DummyID and no enter is logged.
  const std::vector<Case> cases = {
      {"unregistered id falls back to the do-nothing state", 1, 5, StateMachine::DummyID, {"1.exit"}},
      {"same state runs its exit then its enter", 2, 2, 2, {"2.exit", "2.enter"}},
      {"from the do-nothing state only the enter runs", StateMachine::DummyID, 1, 1, {"1.enter"}},
  };
  for (const Case& c : cases) {
    ProcessContext::Reset();
    World w;
    auto& m = w.CreateNode("Actor").AddComponent<StateMachineMove>();
    std::vector<std::string> out;
    for (int id : {1, 2}) {
      m.AddEvents(
          id, [&out, id] { out.push_back(std::to_string(id) + ".enter"); }, nullptr,
          [&out, id] { out.push_back(std::to_string(id) + ".exit"); });
    }
    m.ChangeMode(c.from);
    // Drops what entering the starting state logged, so that only the change under test is
    // compared.
    out.clear();
    m.ChangeMode(c.to);
    EXPECT_EQ(m.currentID(), c.expectedID) << c.name;
    EXPECT_EQ(out, c.expectedLog) << c.name;
  }
}

TEST_F(StateMachineMoveTest, RepeatedRegistrationAddsCallbacksInOrder) {
  machine.AddEvents(3, [&] { log.push_back("first"); }, nullptr, nullptr);
  machine.AddEvents(3, [&] { log.push_back("second"); }, nullptr, nullptr);
  machine.ChangeMode(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(StateMachineMoveTest, EachFrameRunsTheCurrentStayThenTheConstantStay) {
  Register(1);
  Register(2);
  machine.AddConstantEvents(nullptr, [&] { log.push_back("const.stay"); }, nullptr);
  machine.ChangeMode(1);
  world.Step(1.0f / 60.0f);
  machine.ChangeMode(2);
  world.Step(1.0f / 60.0f);
  // The exit and enter entries come from ChangeMode itself, between the two steps; each step then
  // adds its own pair of stays.
  EXPECT_EQ(log, (std::vector<std::string>{"1.enter", "1.stay", "const.stay", "1.exit", "2.enter", "2.stay",
                                           "const.stay"}));
}

TEST_F(StateMachineMoveTest, FailingExitStopsTheChangeButLeavesTheMachineUsable) {
  Register(2);
  machine.AddEvents(1, nullptr, nullptr, [] { throw std::runtime_error("exit failed"); });
  machine.AddEvents(1, nullptr, nullptr, [&] { log.push_back("second exit"); });
  machine.ChangeMode(1);
  // The exception leaves ChangeMode after the id has become 2 but before the enter callbacks.
  // State 2 therefore gets its stay on the next frame without its enter ever having run.
  EXPECT_THROW(machine.ChangeMode(2), std::runtime_error);
  EXPECT_EQ(machine.currentID(), 2);
  EXPECT_TRUE(log.empty());  // neither the rest of the exit list nor the enter ran
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"2.stay"}));
}

TEST_F(StateMachineMoveTest, DirectWriteOfAnUnregisteredIdKeepsTheDoNothingState) {
  Register(1);
  // SetCurrentID changes the id without running callbacks: neither 1.enter nor 1.exit is in the
  // log at the end, although state 1 was set and then left.
  machine.SetCurrentID(1);
  EXPECT_EQ(machine.currentID(), 1);
  machine.SetCurrentID(9);
  EXPECT_EQ(machine.currentID(), StateMachine::DummyID);
  world.Step(1.0f / 60.0f);  // nothing to run, nothing to crash on
  EXPECT_TRUE(log.empty());
}

// An owner that registers its modes and enters its first one from its own Awake.
class Owner : public Component {
 public:
  enum class Mode { Idle = 0, Walk = 1 };
  StateMachineMove* stateMachine = nullptr;
  int walkStays = 0;
  // Uses `stateMachine` without a check, so the pointer has to be set before the node is spawned.
  void Awake() override {
    stateMachine->AddEvents(Mode::Walk, nullptr, [this] { ++walkStays; }, nullptr);
    stateMachine->ChangeMode(Mode::Walk);
  }
};

TEST_F(StateMachineMoveTest, OwnerMayEnterItsFirstModeBeforeTheMachineWakes) {
  Node& actor = world.NewNode("Walker");
  auto& owner = actor.AddComponent<Owner>();  // wakes before the machine on the same node
  owner.stateMachine = &actor.AddComponent<StateMachineMove>();
  world.Spawn(actor);
  world.StepFrames(3);
  EXPECT_EQ(owner.stateMachine->currentID(), static_cast<int>(Owner::Mode::Walk));
  // Three frames give three stays, so the machine's own waking did not throw away the mode or the
  // callbacks set before it.
  EXPECT_EQ(owner.walkStays, 3);
}

}  // namespace
}  // namespace cs
