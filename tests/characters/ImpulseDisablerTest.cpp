// ImpulseDisabler: opposing contacts within one physics step switch the colliders off for
// `activeDuration`; anything else leaves them on.
#include <vector>

#include <gtest/gtest.h>

#include "characters/ImpulseDisabler.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

constexpr float kStep = 0.02f;  // one frame holding exactly one physics step

// A disabler on a node with two colliders of its own, without a physics world: the contacts are
// handed to it directly, as the physics layer would deliver them.
class ImpulseDisablerScene : public ::testing::Test {
 protected:
  ImpulseDisablerScene() {
    ProcessContext::Reset();
    Node& node = world.CreateNode("Crate");
    first = &node.AddComponent<BoxCollider>();
    second = &node.AddComponent<BoxCollider>();
    disabler = &node.AddComponent<ImpulseDisabler>();
    disabler->myColliders = {first, nullptr, second};
    disabler->activeDuration = 0.1f;
  }
  ~ImpulseDisablerScene() override { ProcessContext::Reset(); }

  /// Delivers one collision stay carrying contacts with these normals.
  void Stay(std::vector<glm::vec3> normals) {
    std::vector<ContactPoint> points;
    for (const glm::vec3& n : normals) points.push_back({glm::vec3(0.0f), glm::normalize(n), -0.01f});
    Collision collision;
    collision.contacts = points;
    disabler->OnCollisionStay(collision);
  }
  bool CollidersOn() const {
    EXPECT_EQ(first->Enabled(), second->Enabled());
    return first->Enabled();
  }

  World world;
  BoxCollider* first = nullptr;
  BoxCollider* second = nullptr;
  ImpulseDisabler* disabler = nullptr;
};

struct SqueezeCase {
  const char* name;
  std::vector<std::vector<glm::vec3>> collisions;  // the stays of one step, each with its normals
  bool switchesOff;
};

class ImpulseDisablerCases : public ImpulseDisablerScene, public ::testing::WithParamInterface<SqueezeCase> {};

TEST_P(ImpulseDisablerCases, OpposingNormalsWithinOneStepSwitchTheCollidersOff) {
  for (const auto& normals : GetParam().collisions) Stay(normals);
  world.Step(kStep);
  EXPECT_EQ(!CollidersOn(), GetParam().switchesOff);
}

INSTANTIATE_TEST_SUITE_P(Normals, ImpulseDisablerCases,
                         ::testing::Values(SqueezeCase{"FloorAndCeiling", {{{0, 1, 0}, {0, -1, 0}}}, true},
                                           SqueezeCase{"RightAngles", {{{0, 1, 0}, {1, 0, 0}}}, false},
                                           SqueezeCase{"SlightlyAgainst", {{{1, 0, 0}, {-0.1f, 1, 0}}}, true},
                                           SqueezeCase{"SameSide", {{{0, 1, 0}, {0.2f, 1, 0}, {-0.2f, 1, 0}}}, false},
                                           SqueezeCase{"SingleContact", {{{0, 1, 0}}}, false},
                                           SqueezeCase{
                                               "AcrossTwoBodies", {{{1, 0, 0}}, {{0, 1, 0}}, {{-1, 0, 0}}}, true},
                                           SqueezeCase{"NoContacts", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImpulseDisablerScene, StaysOffForActiveDurationThenComesBack) {
  Stay({{0, 1, 0}, {0, -1, 0}});
  world.Step(kStep);
  ASSERT_FALSE(CollidersOn());
  EXPECT_NEAR(disabler->ActiveTimer(), 0.1f - kStep, 1e-5f);
  world.StepFrames(3, kStep);  // 0.08 s of the 0.1 s
  EXPECT_FALSE(CollidersOn());
  world.StepFrames(2, kStep);
  EXPECT_TRUE(CollidersOn());
  EXPECT_EQ(disabler->ActiveTimer(), 0.0f);
}

TEST_F(ImpulseDisablerScene, ContactsOfDifferentStepsAreNotCompared) {
  Stay({{0, 1, 0}});
  world.Step(kStep);
  Stay({{0, -1, 0}});
  world.Step(kStep);
  EXPECT_TRUE(CollidersOn());
}

TEST_F(ImpulseDisablerScene, ASqueezeWhileOffRestartsTheTimer) {
  Stay({{0, 1, 0}, {0, -1, 0}});
  world.StepFrames(3, kStep);
  Stay({{0, 0, 1}, {0, 0, -1}});
  world.Step(kStep);
  EXPECT_NEAR(disabler->ActiveTimer(), 0.1f - kStep, 1e-5f);
}

TEST_F(ImpulseDisablerScene, DisablingTheComponentWhileOffBringsTheCollidersBack) {
  Stay({{0, 1, 0}, {0, -1, 0}});
  world.Step(kStep);
  ASSERT_FALSE(CollidersOn());
  disabler->SetEnabled(false);
  EXPECT_TRUE(CollidersOn());

  // Contacts that arrive while it is disabled are not kept for later.
  Stay({{0, 1, 0}, {0, -1, 0}});
  world.Step(kStep);
  disabler->SetEnabled(true);
  world.Step(kStep);
  EXPECT_TRUE(CollidersOn());
}

// A crate on a dynamic body wedged between a floor and a ceiling that are closer than it is
// tall: the real contacts push from above and below.
TEST(ImpulseDisablerPhysics, ACrateWedgedBetweenFloorAndCeilingLetsGo) {
  ProcessContext::Reset();
  {
    World world;
    world.AddSystem<PhysicsWorld>().SetGravity({0, 0, 0});
    Node& floor = world.CreateNode("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {10, 1, 10};
    Node& ceiling = world.CreateNode("Ceiling");
    ceiling.SetPosition({0, 1.5f, 0});
    ceiling.AddComponent<BoxCollider>().size = {10, 1, 10};

    Node& crate = world.CreateNode("Crate");
    crate.SetPosition({0, 0.5f, 0});
    auto& body = crate.AddComponent<Rigidbody>();
    body.constraints = Rigidbody::Constraints::FreezeRotation;
    auto& shape = crate.AddComponent<BoxCollider>();
    shape.size = {1, 1.1f, 1};
    auto& disabler = crate.AddComponent<ImpulseDisabler>();
    disabler.myColliders = {&shape};
    disabler.activeDuration = 0.5f;

    // Enter on the first step, stays from the second, judged at the start of the third.
    world.StepFrames(3, kStep);
    EXPECT_FALSE(shape.Enabled());
    EXPECT_GT(disabler.ActiveTimer(), 0.4f);

    world.StepFrames(23, kStep);  // 0.48 s of the 0.5 s
    EXPECT_FALSE(shape.Enabled());
    world.StepFrames(2, kStep);
    EXPECT_TRUE(shape.Enabled());
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
