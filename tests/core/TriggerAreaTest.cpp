/*
 * Checks how trigger contacts from the physics world reach EventArea and StateMachineTrigger. The
 * ball is put into or out of the box by setting its position, and the Step that follows lets
 * physics find the change and call the component. Each test adds the component it needs to the
 * unspawned area and then calls Spawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventArea.h"
#include "core/StateMachineTrigger.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// Each step of this length brings one round of contact callbacks: in, one step inside, and out
// gives exactly enter, stay, exit.
constexpr float kFixed = 0.02f;

// A trigger box at the origin and a ball outside it, in a world with physics.
class TriggerAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessContext::Reset();
    world.AddSystem<PhysicsWorld>();
    // Made with NewNode so that a test can add its component and callbacks before the area wakes;
    // the ball is in the world from the start.
    area = &world.NewNode("Area");
    auto& box = area->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(2.0f);
    ball = &world.CreateNode("Ball");
    ball->SetPosition({5, 0, 0});
    ballCollider = &ball->AddComponent<SphereCollider>();
  }
  void Spawn() {
    world.Spawn(*area);
    world.Step(kFixed);
  }
  void MoveIn() {
    ball->SetPosition({0, 0, 0});
    world.Step(kFixed);
  }
  void MoveOut() {
    ball->SetPosition({5, 0, 0});
    world.Step(kFixed);
  }

  World world;
  Node* area = nullptr;
  Node* ball = nullptr;
  SphereCollider* ballCollider = nullptr;
  std::vector<std::string> log;
};

TEST_F(TriggerAreaTest, EventAreaReportsEnterStayAndExitOnItsOwnLayer) {
  auto& eventArea = area->AddComponent<EventArea>();
  eventArea.OnEnter.Add([&] { log.push_back("enter"); });
  eventArea.OnStay.Add([&] { log.push_back("stay"); });
  eventArea.OnExit.Add([&] { log.push_back("exit"); });
  Spawn();
  // The test never sets a layer, so this one comes from the EventArea component.
  EXPECT_EQ(area->Layer(), Layers::NameToLayer("EventArea"));

  MoveIn();
  world.Step(kFixed);
  MoveOut();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "stay", "exit"}));

  log.clear();
  MoveIn();
  ball->SetActive(false);  // a collider that goes away leaves the area at once
  // No Step follows SetActive, so the exit must have been raised inside that call.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(TriggerAreaTest, EventAreaHearsOnlyTheLayersTheMatrixLets) {
  // The ball's node is left on the default layer, so turning off this one pair is enough to
  // silence the area.
  Layers::SetCollision(Layers::NameToLayer("EventArea"), Layers::kDefault, false);
  auto& eventArea = area->AddComponent<EventArea>();
  eventArea.OnEnter.Add([&] { log.push_back("enter"); });
  Spawn();
  MoveIn();
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerAreaTest, TriggerMachineRoutesContactsToTheCurrentState) {
  auto& machine = area->AddComponent<StateMachineTrigger>();
  for (int id : {1, 2}) {
    machine.AddEvents(
        id, [&, id](Collider& c) { log.push_back(std::to_string(id) + ".enter " + c.GetNode().Name()); },
        [&, id](Collider&) { log.push_back(std::to_string(id) + ".stay"); },
        [&, id](Collider& c) { log.push_back(std::to_string(id) + ".exit " + c.GetNode().Name()); });
  }
  Spawn();
  // The ball's only enter is spent here. ChangeMode does not repeat it for the new state, so
  // "1.enter Ball" never appears and the first entry is 1.stay.
  MoveIn();  // the do-nothing state hears it and does nothing
  machine.ChangeMode(1);
  EXPECT_TRUE(log.empty()) << "ChangeMode runs no callback";
  world.Step(kFixed);
  machine.ChangeMode(2);
  MoveOut();
  EXPECT_EQ(log, (std::vector<std::string>{"1.stay", "2.exit Ball"}));

  log.clear();
  // An unregistered id leads to the do-nothing state, so the ball's next entry is not logged.
  machine.ChangeMode(42);
  EXPECT_EQ(machine.currentID(), StateMachine::DummyID);
  MoveIn();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace cs
