// Tweens: values over time, Complete/Kill/link, callbacks that start and complete tweens.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace cs {
namespace {

// True when x, y and z each differ by less than eps; one axis that is off is enough to fail.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// The world is declared first because node and tweens are references to things it owns and are
// initialised from it.
class TweenTest : public ::testing::Test {
 protected:
  World world;
  Node& node = world.CreateNode("item");
  TweenManager& tweens = world.Tweens();
};

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTime) {
  // Thirty frames of 1/60 s are half of the one second, so x is 5. Forty more make about 1.17 s,
  // past the end, and the node must stay at 10 and not overshoot.
  tweens.LocalMove(node, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  world.StepFrames(30, 1.0f / 60.0f);
  EXPECT_TRUE(Near(node.LocalPosition(), {5, 0, 0}, 1e-3f));
  world.StepFrames(40, 1.0f / 60.0f);
  EXPECT_TRUE(Near(node.LocalPosition(), {10, 0, 0}));
}

TEST_F(TweenTest, JumpArcsAndLandsExactly) {
  const glm::vec3 target{4, 1, 0};
  Tween t = tweens.LocalJump(node, target, 3.0f, 1, 0.5f).SetEase(Ease::Linear);
  world.StepFrames(15, 1.0f / 60.0f);  // half way: the top of the arc
  // Half way, the straight path has climbed half of the target's height of 1, which is 0.5, and
  // the arc adds its full 3.
  EXPECT_NEAR(node.LocalPosition().y, 0.5f + 3.0f, 1e-3f);
  world.StepFrames(30, 1.0f / 60.0f);
  // An exact comparison: the landing must set the target itself, not the last value worked out
  // along the arc.
  EXPECT_EQ(node.LocalPosition(), target);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToEndAndRunsCallbackSynchronously) {
  int done = 0;
  Tween t = tweens.LocalScale(node, {0, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  // No frame is stepped in this test, so the end value and the callback must come from this call
  // itself.
  t.Complete();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(node.LocalScale(), glm::vec3(0));
  t.Complete();
  t.Kill();
  EXPECT_EQ(done, 1) << "a finished handle does nothing";
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
  int done = 0;
  Tween t = tweens.LocalMove(node, {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  world.StepFrames(10);
  const glm::vec3 at = node.LocalPosition();
  t.Kill();
  world.StepFrames(60);
  EXPECT_EQ(node.LocalPosition(), at);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsNode) {
  Node& owner = world.CreateNode("owner");
  int done = 0;
  // The tween drives a plain function and not the owner, so SetLink is all that ties the two
  // together.
  Tween t = tweens.Float(0, 1, 1.0f, [](float) {}).SetLink(owner).OnComplete([&] { ++done; });
  owner.Destroy();
  world.StepFrames(90);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(done, 0);
}

// The callback runs while the manager is still finishing the first tween, so starting tweens from
// it must not invalidate the one in progress. The second tween's handle leaves the callback
// through a captured variable and must still work later.
TEST_F(TweenTest, CompletionMayStartAndCompleteOtherTweens) {
  std::vector<int> order;
  Tween second;
  tweens.LocalMove(node, {1, 0, 0}, 0.1f).OnComplete([&] {
    order.push_back(1);
    second = tweens.LocalMove(node, {2, 0, 0}, 0.1f).OnComplete([&] { order.push_back(2); });
    // Starting many tweens from a callback must not disturb the one being finished.
    for (int i = 0; i < 100; ++i) tweens.Float(0, 1, 1, [](float) {});
  });
  Tween third = tweens.LocalScale(node, {2, 2, 2}, 5.0f).OnComplete([&] { order.push_back(3); });
  // Long enough for the first move to end and start the second, but not for the second to end too;
  // the ASSERT below checks that.
  world.StepFrames(10);
  ASSERT_TRUE(second.IsActive());
  second.Complete();
  third.Complete();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(node.LocalPosition(), glm::vec3(2, 0, 0));
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
  node.SetLocalEulerAngles({0, 170, 0});
  // From 170 to -170 degrees is 20 degrees through 180 or 340 through 0. The dot product below is
  // taken without its sign because q and -q are the same rotation.
  tweens.LocalRotate(node, {0, -170, 0}, 1.0f).SetEase(Ease::Linear);
  world.StepFrames(30, 1.0f / 60.0f);
  // Half way along the short way (20 degrees through 180), not through 0.
  EXPECT_NEAR(std::abs(glm::dot(node.LocalRotation(), glm::quat(glm::radians(glm::vec3(0, 180, 0))))), 1.0f, 1e-4f);
}

TEST_F(TweenTest, IntTweenReportsEveryStepAndEndsOnTarget) {
  std::vector<int> values;
  tweens.Int(0, 10, 0.5f, [&](int v) { values.push_back(v); }).SetEase(Ease::Linear);
  world.StepFrames(40);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), 10);
  // Repeated values are allowed, but a step backwards is not.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(Ease, EndpointsAndDefault) {
  // Walks the enum by number up to InOutBounce, so an ease added behind that one needs a new upper
  // bound here.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
  }
  // 0.75 at half time means that the default ease starts fast and slows down. That is why the
  // tests that check half-way values set Ease::Linear.
  EXPECT_FLOAT_EQ(Evaluate(kDefaultEase, 0.5f), 0.75f);
}

}  // namespace
}  // namespace cs
