// The characters' rig as the animator drives it from the three parameters the characters write:
// which clip plays, how fast the stride goes, and where the arms are while carrying.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/CharacterRig.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// Drives a freshly built character rig by its Walk, Carry and Mode parameters and reads the result
// back from the animator. A parameterised test takes one RigCase row at a time, writes the three
// parameters, steps the world and checks the current clip and the left arm. A second test compares
// the animator's speed at two Walk values. Parameters must be written before the frames are
// stepped, because the checks read what the animator made of them.
constexpr float kFrame = 1.0f / 60.0f;

struct RigCase {
  const char* name;
  float walk;
  bool carry;
  int mode;
  const char* clip;
  bool armsForward;
};

class CharacterRigTest : public ::testing::TestWithParam<RigCase> {
 protected:
  CharacterRigTest() {
    Node& n = world.NewNode("Figure");
    const CharacterRig::Look look{{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    animator = &CharacterRig::Build(world, n, look);
    figure = &world.Spawn(n);
  }
  // Descends one path segment per pass and gives null as soon as a segment has no matching child.
  // For "Model/Hips/ArmL" the segments start at 0, 6 and 11; the last one ends at the path's size,
  // 15, so from becomes 16 and the loop stops.
  Node* Find(const std::string& path) const {
    Node* at = figure;
    std::size_t from = 0;
    while (at != nullptr && from <= path.size()) {
      const std::size_t slash = std::min(path.find('/', from), path.size());
      const std::string name = path.substr(from, slash - from);
      Node* next = nullptr;
      for (std::size_t i = 0; i < at->ChildCount(); ++i) {
        if (at->Child(i)->Name() == name) next = at->Child(i);
      }
      at = next;
      from = slash + 1;
    }
    return at;
  }

  World world;
  Animator* animator = nullptr;
  Node* figure = nullptr;
};

TEST_P(CharacterRigTest, ParametersPickTheClipAndTheArms) {
  const RigCase& c = GetParam();
  animator->SetFloat("Walk", c.walk);
  animator->SetBool("Carry", c.carry);
  animator->SetInteger("Mode", c.mode);
  world.StepFrames(20, kFrame);
  ASSERT_NE(animator->CurrentClip(), nullptr);
  EXPECT_EQ(animator->CurrentClip()->name, c.clip);
  Node* arm = Find("Model/Hips/ArmL");
  ASSERT_NE(arm, nullptr);
  // Where the hanging arm points: forward (+z) under a carried stack, mostly down otherwise.
  const glm::vec3 hand = arm->LocalRotation() * glm::vec3(0, -1, 0);
  // The z of this unit vector is the cosine of its angle to straight ahead: above 0.9 means within
  // about 26 degrees, below 0.85 means more than about 31 degrees off. Work rows without a carried
  // stack get no arm check.
  if (c.armsForward) {
    EXPECT_GT(hand.z, 0.9f);
  } else if (c.clip != std::string(CharacterRig::kWork)) {
    EXPECT_LT(hand.z, 0.85f) << "arms held forward without a carried stack";
  }
}

// Rows pair up to isolate one parameter: with Mode 3, Walk 1.04 idles and 1.8 strides, while Carry
// moves the arms and leaves the expected clip alone.
INSTANTIATE_TEST_SUITE_P(
    Parameters, CharacterRigTest,
    ::testing::Values(RigCase{"StandingIdles", 1.0f, false, 0, CharacterRig::kIdle, false},
                      RigCase{"CreepingBelowTheThresholdIdles", 1.04f, false, 3, CharacterRig::kIdle, false},
                      RigCase{"WalkingStrides", 1.8f, false, 3, CharacterRig::kWalk, false},
                      RigCase{"CarryingWhileWalkingHoldsTheArmsForward", 1.8f, true, 2, CharacterRig::kWalk, true},
                      RigCase{"CarryingStandingStill", 1.0f, true, 0, CharacterRig::kIdle, true},
                      RigCase{"AtARegisterWorks", 1.0f, false, 101, CharacterRig::kWork, false},
                      RigCase{"AFrontStaffMemberAtItsRegisterWorks", 1.0f, false, 6, CharacterRig::kWork, false},
                      RigCase{"BackStaffHeadingForTheStationIdlesWhenStill", 1.0f, false, 4, CharacterRig::kIdle, false},
                      RigCase{"WalkingWinsOverTheStationPose", 1.8f, false, 100, CharacterRig::kWalk, false}),
    [](const ::testing::TestParamInfo<RigCase>& info) { return std::string(info.param.name); });

TEST(CharacterRigWalk, AFasterWalkStridesFaster) {
  World world;
  Node& n = world.NewNode("Figure");
  Animator& a = CharacterRig::Build(world, n, {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}});
  world.Spawn(n);
  a.SetFloat("Walk", 1.0f + 0.2f * 2.0f);
  world.StepFrames(3, kFrame);
  // Copied now, because the same animator's speed is read again after Walk goes from 1.4 to 2.0.
  const float slow = a.speed;
  a.SetFloat("Walk", 1.0f + 0.2f * 5.0f);
  world.StepFrames(3, kFrame);
  EXPECT_GT(a.speed, slow);
  EXPECT_GT(slow, 0.0f);
}

}  // namespace
}  // namespace cs
