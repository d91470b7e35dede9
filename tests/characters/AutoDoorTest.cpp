// AutoDoor: the door's "IsStay" flag follows its trigger area one physics step behind.
#include <gtest/gtest.h>

#include "characters/AutoDoor.h"
#include "platform/animation/Animator.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

constexpr float kStep = 0.02f;  // one frame holding exactly one physics step
const glm::vec3 kOutside{-5, 0, 0};

// A 2 m door area at the origin with its animator, and two shoppers (balls without bodies)
// waiting outside.
class AutoDoorScene : public ::testing::Test {
 protected:
  AutoDoorScene() {
    ProcessContext::Reset();
    world.AddSystem<PhysicsWorld>();
    Node& door = world.NewNode("Door");
    auto& area = door.AddComponent<BoxCollider>();
    area.size = {2, 2, 2};
    area.isTrigger = true;
    animator = &door.AddComponent<Animator>();
    auto& autoDoor = door.AddComponent<AutoDoor>();
    autoDoor.animator = animator;
    world.Spawn(door);
    first = &Shopper("First");
    second = &Shopper("Second");
  }
  ~AutoDoorScene() override {
    world.Clear();
    ProcessContext::Reset();
  }

  SphereCollider& Shopper(const char* name) {
    Node& n = world.CreateNode(name);
    n.SetPosition(kOutside);
    auto& c = n.AddComponent<SphereCollider>();
    c.radius = 0.3f;
    return c;
  }
  bool Open() const { return animator->GetBool("IsStay"); }
  void Step(int frames = 1) { world.StepFrames(frames, kStep); }

  World world;
  Animator* animator = nullptr;
  SphereCollider* first = nullptr;
  SphereCollider* second = nullptr;
};

TEST_F(AutoDoorScene, OpensOneStepAfterArrivalAndClosesOneStepAfterTheAreaEmpties) {
  Step(3);
  EXPECT_FALSE(Open());

  first->GetNode().SetPosition({0, 0, 0});
  Step();  // the arrival is seen in this step
  EXPECT_FALSE(Open());
  Step();
  EXPECT_TRUE(Open());
  Step(5);
  EXPECT_TRUE(Open()) << "stays open while someone stands in the area";

  first->GetNode().SetPosition(kOutside);
  Step();  // the last step anyone was inside is judged now
  EXPECT_TRUE(Open());
  Step();
  EXPECT_FALSE(Open());
}

TEST_F(AutoDoorScene, StaysOpenUntilTheLastOccupantLeaves) {
  first->GetNode().SetPosition({0.5f, 0, 0});
  second->GetNode().SetPosition({-0.5f, 0, 0});
  Step(2);
  ASSERT_TRUE(Open());
  first->GetNode().SetPosition(kOutside);
  Step(3);
  EXPECT_TRUE(Open());
  second->GetNode().SetPosition(kOutside);
  Step(2);
  EXPECT_FALSE(Open());
}

TEST_F(AutoDoorScene, AnOccupantThatIsSwitchedOffOrDestroyedNoLongerHoldsItOpen) {
  first->GetNode().SetPosition({0.5f, 0, 0});
  second->GetNode().SetPosition({-0.5f, 0, 0});
  Step(2);
  ASSERT_TRUE(Open());
  first->SetEnabled(false);
  second->GetNode().Destroy();
  Step();  // the destroyed one is still there during this frame's step
  Step(2);
  EXPECT_FALSE(Open());
}

TEST(AutoDoor, WithoutAnAnimatorDoesNothing) {
  ProcessContext::Reset();
  {
    World world;
    world.AddSystem<PhysicsWorld>();
    Node& door = world.CreateNode("Door");
    auto& area = door.AddComponent<BoxCollider>();
    area.isTrigger = true;
    door.AddComponent<AutoDoor>();
    world.CreateNode("Shopper").AddComponent<SphereCollider>();
    world.StepFrames(3, kStep);
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
