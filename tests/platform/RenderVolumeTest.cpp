// Volume parameters, profiles and the volume stack's resolution of overrides.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Volume.h"
#include "platform/render/VolumeComponent.h"
#include "platform/render/VolumeParameter.h"
#include "platform/render/VolumeStack.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// A stand-in effect with one parameter of each kind.
class Grade : public VolumeComponent {
 public:
  // The three arguments are the starting value, the lower limit and the upper limit, so mode
  // starts at 0 and stays within 0 to 4.
  ClampedIntParameter mode{0, 0, 4};
  ClampedFloatParameter strength{1.0f, 0.0f, 10.0f};
  BoolParameter mono{false};
  // Members are constructed before this body runs, so Register is handed finished parameters.
  Grade() { Register(mode, strength, mono); }
};

class Other : public VolumeComponent {
 public:
  IntParameter level{7};
  Other() { Register(level); }
};

// Each write goes through the clamp, whether it comes from the constructor, SetValue or Override.
// SetValue leaves overrideState alone; only Override turns it on.
TEST(VolumeParameters, ClampedParametersNeverLeaveTheirRange) {
  ClampedIntParameter mode(9, 0, 4);
  EXPECT_EQ(mode.Value(), 4) << "the initial value is clamped too";
  EXPECT_FALSE(mode.overrideState);
  mode.SetValue(-1);
  EXPECT_EQ(mode.Value(), 0);
  mode.Override(5);
  EXPECT_EQ(mode.Value(), 4);
  EXPECT_TRUE(mode.overrideState);

  ClampedFloatParameter f(0.5f, 0.0f, 1.0f);
  // NaN compares false against both limits, so a clamp made of plain comparisons could let it
  // through. The expected result is the lower limit.
  f.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(f.Value(), 0.0f);
  f.SetValue(3.0f);
  EXPECT_EQ(f.Value(), 1.0f);
  ClampedIntParameter target(4, 0, 4);
  mode.SetValue(0);
  // 0 + (4 - 0) * 0.6 is 2.4, which is stored as 2.
  mode.Interpolate(target, 0.6f);
  EXPECT_EQ(mode.Value(), 2) << "int blending truncates";
}

class VolumeStackTest : public ::testing::Test {
 protected:
  // The node owns the volume; the list holds only a pointer to it. Volumes are listed in creation
  // order, which the priority test relies on to differ from priority order.
  Volume& MakeVolume(const char* name, float priority = 0.0f) {
    Node& node = world.CreateNode(name);
    auto& v = node.AddComponent<Volume>();
    v.profile = std::make_shared<VolumeProfile>();
    v.priority = priority;
    volumes.push_back(&v);
    return v;
  }
  // Returns a reference into the stack, not a copy. Tests keep it and read it again after another
  // Resolve, so they depend on the stack reusing the same Grade object.
  Grade& Resolve(glm::vec3 at = {}) {
    stack.Update(volumes, at);
    return *stack.Get<Grade>();
  }
  // Declared first and so destroyed last: the pointers in the list and the stack are gone before
  // the nodes they refer to.
  World world;
  std::vector<Volume*> volumes;
  VolumeStack stack;
};

TEST_F(VolumeStackTest, WithoutOverridesTheStackReadsTheDefaults) {
  Volume& v = MakeVolume("global");
  v.profile->Add<Grade>().mode.SetValue(3);  // set but not overriding
  const Grade& g = Resolve();
  EXPECT_EQ(g.mode.Value(), 0);
  EXPECT_EQ(g.strength.Value(), 1.0f);
  EXPECT_EQ(stack.Get<Other>()->level.Value(), 7) << "a type no volume has resolves to its defaults";
}

TEST_F(VolumeStackTest, OverridesBlendInByPriorityAndWeight) {
  // The high priority volume is created first on purpose. Blending in list order would leave mode
  // at 2; only sorting by priority gives 4.
  Volume& high = MakeVolume("high", 10.0f);
  Volume& low = MakeVolume("low", 1.0f);  // enabled later, but lower priority
  high.profile->Add<Grade>().mode.Override(4);
  Grade& lowGrade = low.profile->Add<Grade>();
  lowGrade.mode.Override(2);
  lowGrade.strength.Override(3.0f);
  lowGrade.mono.Override(true);

  Grade& g = Resolve();
  EXPECT_EQ(g.mode.Value(), 4) << "the higher priority blends in last";
  EXPECT_EQ(g.strength.Value(), 3.0f) << "a parameter only the lower one overrides keeps its value";
  EXPECT_TRUE(g.mono.Value());

  low.weight = 0.5f;
  // The earlier reference g is read again below. Each update has to start from the defaults,
  // otherwise strength would blend from the previous 3 and not from 1.
  Resolve();
  EXPECT_FLOAT_EQ(g.strength.Value(), 2.0f) << "half way from the default 1 to 3";
  EXPECT_TRUE(g.mono.Value()) << "booleans switch at any weight above 0";

  // The three ways to switch a volume off are covered in turn: its node, the component inside its
  // profile, and the Volume itself.
  high.GetNode().SetActive(false);
  lowGrade.active = false;
  Resolve();
  EXPECT_EQ(g.mode.Value(), 0) << "inactive volumes and inactive components do not count";
  EXPECT_EQ(g.strength.Value(), 1.0f);
  lowGrade.active = true;
  low.SetEnabled(false);
  Resolve();
  EXPECT_EQ(g.strength.Value(), 1.0f);
}

TEST_F(VolumeStackTest, LocalVolumesApplyInsideTheirBoxAndFadeOverTheBlendDistance) {
  Volume& local = MakeVolume("room");
  local.isGlobal = false;
  local.extents = {2, 2, 2};
  local.blendDistance = 4.0f;
  local.GetNode().SetPosition({10, 0, 0});
  local.profile->Add<Grade>().strength.Override(5.0f);

  EXPECT_EQ(Resolve({11, 1, -1}).strength.Value(), 5.0f);
  // The box spans x from 8 to 12, so x = 14 is 2 outside it. With a blend distance of 4 the weight
  // is 0.5, and 1 + (5 - 1) * 0.5 gives 3. The origin below is 8 away from the box, beyond the
  // fade, so it gets the default.
  EXPECT_FLOAT_EQ(Resolve({14, 0, 0}).strength.Value(), 3.0f) << "half the blend distance outside";
  EXPECT_EQ(Resolve({0, 0, 0}).strength.Value(), 1.0f);
}

TEST_F(VolumeStackTest, ATypeAskedForAfterTheUpdateResolvesAgainstThoseVolumes) {
  MakeVolume("global").profile->Add<Other>().level.Override(3);
  stack.Update(volumes, {});
  // This is the first request for Other, made after Update, so the stack has to apply the volumes
  // of that update to a type it meets late.
  EXPECT_EQ(stack.Get<Other>()->level.Value(), 3);
}

TEST(RenderPipelineVolumes, VolumesRegisterAndFeedTheCamerasStack) {
  World world;
  Volume& early = world.CreateNode("early").AddComponent<Volume>();  // before the pipeline: found by the scan
  early.profile = std::make_shared<VolumeProfile>();
  early.profile->Add<Grade>().mode.Override(1);
  RenderPipeline& pipeline = world.AddSystem<RenderPipeline>();
  Volume& late = world.CreateNode("late").AddComponent<Volume>();
  late.profile = std::make_shared<VolumeProfile>();
  late.profile->Add<Grade>().mode.Override(3);
  // One volume exists before the pipeline and one after, so both ways of being found are covered,
  // and neither may be listed twice.
  EXPECT_EQ(pipeline.Volumes(world), (std::vector<Volume*>{&early, &late}));

  Camera& camera = world.CreateNode("cam").AddComponent<Camera>();
  const CameraData data = pipeline.MakeCameraData(camera);
  ASSERT_EQ(data.volumeStack, &pipeline.Stack());
  pipeline.Stack().Update(pipeline.Volumes(world), data.position);
  // Both volumes have the default priority, so the later one in the list blends in last and its 3
  // replaces the 1.
  EXPECT_EQ(data.volumeStack->Get<Grade>()->mode.Value(), 3);
  late.GetNode().Destroy();
  // Destruction waits for the end of a frame; a step of zero length carries it out without
  // advancing time.
  world.Step(0.0f);
  EXPECT_EQ(pipeline.Volumes(world), std::vector<Volume*>{&early});
}

}  // namespace
}  // namespace cs
