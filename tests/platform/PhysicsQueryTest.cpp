// Ray casts (layer masks, maximum distance, triggers, what is not simulated), overlap queries,
// the exact shape tests behind them, and the layer table.
#include <gmock/gmock.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "PhysicsTestScene.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/ShapeGeometry.h"

namespace cs::testing {
namespace {

// Along +Z from z = -5 at height 0.5: an area trigger at z = 2, a disabled collider at z = 3, one
// on an inactive node at z = 4, a truck box at z = 6 and a wall on Default at z = 10. The floor
// (Default, top at y = 0) lies below the ray.
class PhysicsQuery : public PhysicsScene {
 protected:
  // The final Step is part of the setup: queries answer from the poses the last step left, so a
  // test can cast rays straight away. Unit boxes put their near face half a metre before their
  // centre, giving z = 1.5 for the area, 5.5 for the truck box and 9.5 for the wall. The disabled
  // and inactive boxes stay on Default in front of the truck box, so a query that wrongly saw them
  // would report a shorter distance.
  PhysicsQuery() {
    // Centred half its height below zero, which puts the top at y = 0. It spans 20 m each way in x
    // and z, so the downward ray at x = 3, z = 3 meets it.
    AddBox(Make("floor", {0, -0.5f, 0}), {40, 1, 40});
    Node& area = Make("area", {0, 0.5f, 2});
    AddBox(area, {1, 1, 1}, true);
    area.SetLayer(Layers::NameToLayer("EventArea"));
    AddBox(Make("disabled", {0, 0.5f, 3}), {1, 1, 1}).SetEnabled(false);
    Node& inactive = Make("inactive", {0, 0.5f, 4});
    AddBox(inactive, {1, 1, 1});
    inactive.SetActive(false);
    Node& box = Make("truckBox", {0, 0.5f, 6});
    AddBox(box, {1, 1, 1});
    box.SetLayer(Layers::NameToLayer("TruckBox"));
    AddBox(Make("wall", {0, 0.5f, 10}), {4, 4, 1});
    Step();
  }
};

// One ray against the fixture's scene. Layers are held as names and turned into a mask inside the
// test body, after the fixture has reset the context that holds the layer table.
struct RayCase {
  const char* name;
  glm::vec3 origin, direction;
  float maxDistance;
  std::vector<std::string_view> layers;  // empty: every layer
  bool hitTriggers;
  const char* expected;  // nullptr: no hit
  // In metres along the ray, whatever the length of direction; not looked at when expected is
  // nullptr.
  float distance;
};

class PhysicsRaycast : public PhysicsQuery, public ::testing::WithParamInterface<RayCase> {};

// Builds the mask by OR-ing one bit per named layer, casts once, then checks that node, collider,
// distance, point and normal of the hit agree with one another.
TEST_P(PhysicsRaycast, FindsTheNearestMatchingColliderWithinReach) {
  const RayCase& c = GetParam();
  std::uint32_t mask = Layers::kEverything;
  if (!c.layers.empty()) {
    mask = 0;
    for (std::string_view name : c.layers) mask |= Layers::MaskOf(Layers::NameToLayer(name));
  }
  RaycastHit hit;
  const bool found = physics->Raycast(c.origin, c.direction, c.maxDistance, mask, hit, c.hitTriggers);
  if (c.expected == nullptr) {
    EXPECT_FALSE(found) << "hit " << (found ? hit.node->Name() : "");
    return;
  }
  // Stops the test on a miss, because the lines below dereference hit.node and hit.collider.
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.node->Name(), c.expected);
  EXPECT_EQ(hit.collider->GetNode().Name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  // Normalised so that dir times a distance in metres lands on the hit point. With the {0, 0, 7}
  // case the raw vector would overshoot sevenfold.
  const glm::vec3 dir = glm::normalize(c.direction);
  EXPECT_NEAR(glm::distance(hit.point, c.origin + dir * c.distance), 0.0f, 1e-4f);
  EXPECT_LT(glm::dot(hit.normal, dir), -0.99f) << "the face the ray met faces back at it";
}

// From z = -5 the near faces lie at 1.5 + 5 = 6.5 (area), 5.5 + 5 = 10.5 (truck box) and 9.5 + 5 =
// 14.5 (wall), the distances used in the cases.
const glm::vec3 kFrom{0, 0.5f, -5};
const glm::vec3 kAlong{0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycast,
    ::testing::Values(
        RayCase{"NearestIsTheTrigger", kFrom, kAlong, 100, {}, true, "area", 6.5f},
        RayCase{"TriggersSkipped", kFrom, kAlong, 100, {}, false, "truckBox", 10.5f},
        RayCase{"MaskPicksTheTruckBox", kFrom, kAlong, 100, {"TruckBox"}, true, "truckBox", 10.5f},
        RayCase{"JustShortOfIt", kFrom, kAlong, 10.49f, {"TruckBox"}, true, nullptr, 0},
        RayCase{"JustReachingIt", kFrom, kAlong, 10.51f, {"TruckBox"}, true, "truckBox", 10.5f},
        RayCase{"DefaultOnlyIsTheWall", kFrom, kAlong, 100, {"Default"}, true, "wall", 14.5f},
        RayCase{"TwoLayers", kFrom, kAlong, 100, {"Default", "TruckBox"}, true, "truckBox", 10.5f},
        RayCase{"NoLayers", kFrom, kAlong, 100, {"Player"}, true, nullptr, 0},
        RayCase{"DirectionNeedNotBeUnit", kFrom, {0, 0, 7}, 100, {"TruckBox"}, true, "truckBox", 10.5f},
        RayCase{"StartingInsideSkipsThatCollider", {0, 0.5f, 6}, kAlong, 100, {}, true, "wall", 3.5f},
        RayCase{"Downwards", {3, 5, 3}, {0, -1, 0}, 100, {}, true, "floor", 5.0f},
        RayCase{"PointingAway", kFrom, {0, 0, -1}, 100, {}, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes stand at x = 5, 8 and 11, clear of the fixture's row at x = 0, so one straight ray
// can single out each of them.
TEST_F(PhysicsQuery, RaysSeeSpheresCapsulesAndScaledRotatedBoxesWhereTheyAre) {
  Node& ball = Make("ball", {5, 1, 0});
  AddSphere(ball, 0.5f);
  Node& pole = Make("pole", {8, 2, 0});
  auto& capsule = pole.AddComponent<CapsuleCollider>();
  capsule.radius = 0.25f;
  // The height includes both rounded ends: centred at y = 2 it runs from 1 to 3, and its straight
  // part ends at 2.75, above the sideways ray at 2.5.
  capsule.height = 2.0f;
  Node& parent = Make("parent", {11, 1, 0});
  parent.SetLocalScale({2, 2, 2});
  parent.SetEulerAngles({0, 45, 0});
  // Make sets a world position, so the crate sits exactly on its parent's origin and takes just
  // the scale and the turn from it.
  Node& crate = Make("crate", {11, 1, 0}, &parent);
  AddBox(crate, {1, 1, 1});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({5, 1, -5}, {0, 0, 1}, 100, Layers::kEverything, hit));
  EXPECT_EQ(hit.node, &ball);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The capsule's rounded top: straight down onto its axis meets it at y = 3.
  ASSERT_TRUE(physics->Raycast({8, 10, 0}, {0, -1, 0}, 100, Layers::kEverything, hit));
  EXPECT_EQ(hit.node, &pole);
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
  // Its side, from +X: the surface is at x = 8.25.
  ASSERT_TRUE(physics->Raycast({12, 2.5f, 0}, {-1, 0, 0}, 3.9f, Layers::kEverything, hit));
  // The reach of 3.9 from x = 12 just covers the 3.75 to the surface. At y = 2.5 the ray passes
  // over the crate, whose top is at y = 2.
  EXPECT_EQ(hit.node, &pole);
  EXPECT_NEAR(hit.point.x, 8.25f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-4f);
  // The crate is 2 m wide after scaling and turned 45°: its corner points along -Z, at
  // sqrt(2) from its centre.
  ASSERT_TRUE(physics->Raycast({11, 1, -5}, {0, 0, 1}, 100, Layers::kEverything, hit));
  EXPECT_EQ(hit.node, &crate);
  // Scale and turn both show here: without the turn the face would be at -1, without the scale the
  // corner at about -0.707.
  EXPECT_NEAR(hit.point.z, -std::sqrt(2.0f), 1e-3f);
  // Moved after the last step: queries see it where the step left it until the next step.
  ball.SetPosition({5, 1, 2});
  ASSERT_TRUE(physics->Raycast({5, 1, -5}, {0, 0, 1}, 100, Layers::kEverything, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  Step();
  // The same query through the static entry point, which takes the world as an argument. The
  // ball's near side is now at z = 1.5, hence 6.5.
  ASSERT_TRUE(Physics::Raycast(world, {5, 1, -5}, {0, 0, 1}, 100, Layers::kEverything, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
}

TEST_F(PhysicsQuery, OverlapQueriesFillTheCallersBuffer) {
  std::array<Collider*, 8> found{};
  // A sphere reaching the area (z = 2) and the floor, not the truck box.
  int n = physics->OverlapSphere({0, 0.3f, 1.2f}, 0.4f, Layers::kEverything, found);
  std::vector<std::string> names;
  // Only the first n entries were filled in; the others are still null. The order of results is
  // not relied on, so the names are compared unordered.
  for (int i = 0; i < n; ++i) names.push_back(found[static_cast<std::size_t>(i)]->GetNode().Name());
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("area", "floor"));
  // The last argument leaves triggers out, so the area drops away and the floor remains.
  EXPECT_EQ(physics->OverlapSphere({0, 0.3f, 1.2f}, 0.4f, Layers::kEverything, found, false), 1);
  EXPECT_EQ(physics->OverlapSphere({0, 0.3f, 1.2f}, 0.4f, Layers::Mask({"TruckBox"}), found), 0);
  // Two colliders match but the buffer holds one: the return value counts what was written, not
  // what matched.
  EXPECT_EQ(physics->OverlapSphere({0, 0.3f, 1.2f}, 0.4f, Layers::kEverything, std::span(found).first(1)), 1);
  // A thin box long enough to reach from the area to the truck box when it lies along Z; given a
  // quarter turn it meets only where the disabled and the inactive colliders are (not found).
  const glm::quat alongZ(1, 0, 0, 0);
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The size is given as half extents: 2.2 each way from z = 4 covers 1.8 to 6.2, past the area's
  // far face at 2.5 and the truck box's near face at 5.5. Turned, the box covers just 3.9 to 4.1
  // in z, and its underside at 0.4 clears the floor.
  EXPECT_EQ(physics->OverlapBox({0, 0.5f, 4}, {0.1f, 0.1f, 2.2f}, alongZ, Layers::kEverything, found), 2);
  EXPECT_EQ(physics->OverlapBox({0, 0.5f, 4}, {0.1f, 0.1f, 2.2f}, turned, Layers::kEverything, found), 0);
}

// Checks the closed-form distance against brute force. The segment runs from a to a + d, so d is
// the whole offset and not a unit direction; the box is centred on the origin with half extents h.
TEST(PhysicsShapes, SegmentToBoxDistanceMatchesDenseSampling) {
  // A fixed seed keeps the trials the same from run to run, so a reported trial number can be
  // reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3.0f, 3.0f);
  const glm::vec3 h{0.5f, 1.0f, 1.5f};
  for (int trial = 0; trial < 300; ++trial) {
    const glm::vec3 a{u(rng), u(rng), u(rng)};
    const glm::vec3 d{u(rng), u(rng), u(rng)};
    float sampled = 1e9f;
    for (int i = 0; i <= 4000; ++i) {
      const glm::vec3 p = a + d * (static_cast<float>(i) / 4000.0f);
      // Clamping gives the box point nearest to p, so q is the gap between them and is zero inside
      // the box. For p = (2, 0, 0) the nearest point is (0.5, 0, 0) and the squared gap 2.25.
      const glm::vec3 q = p - glm::clamp(p, -h, h);
      sampled = std::min(sampled, glm::dot(q, q));
    }
    const float exact = physics::SegmentBoxDistanceSquared(a, d, h);
    EXPECT_LE(exact, sampled + 1e-4f) << "trial " << trial;
    // Compared as distances, not squares. The longest d is about 5.2 m, so samples lie at most 1.3
    // mm apart and the nearest one is within 0.65 mm of the true closest point, inside the 2 mm
    // allowed.
    EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 2e-3f) << "trial " << trial;
  }
}

TEST(PhysicsShapes, OverlapsAtTheEdges) {
  using physics::WorldShape;
  using S = Collider::Shape;
  const glm::mat3 turned = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
  auto box = [](glm::vec3 p, glm::vec3 half, glm::mat3 axes = glm::mat3(1.0f)) {
    return WorldShape{S::Box, p, axes, half};
  };
  auto sphere = [](glm::vec3 p, float r) { return WorldShape{S::Sphere, p, glm::mat3(1.0f), {r, 0, 0}}; };
  // The second size is half the straight part along the shape's own Y axis, without the rounded
  // ends. A capsule at y = 2.4 with radius 0.5 and half segment 1 therefore reaches down to 0.9.
  auto capsule = [](glm::vec3 p, float r, float halfSegment, glm::mat3 axes = glm::mat3(1.0f)) {
    return WorldShape{S::Capsule, p, axes, {r, halfSegment, 0}};
  };
  struct Case {
    const char* name;
    WorldShape a, b;
    bool overlap;
  };
  const float r2 = std::sqrt(2.0f);
  // Pairs sit just either side of contact, where a bounds test would give the wrong answer. The
  // sphere at (1.6, 1.6) is 0.6 * sqrt(2) = 0.849 from the box edge, beyond its 0.8 radius, though
  // each axis is only 0.6 away. The tilted capsule at (1.3, 1.3) passes the edge at 0.6 / sqrt(2)
  // = 0.424, beyond 0.4; at (1.2, 1.2) it passes at 0.283, within 0.3.
  const Case cases[] = {
      {"box box apart", box({0, 0, 0}, {1, 1, 1}), box({2.01f, 0, 0}, {1, 1, 1}), false},
      {"box box touching faces", box({0, 0, 0}, {1, 1, 1}), box({1.99f, 0, 0}, {1, 1, 1}), true},
      // A diamond's corner reaches r2 from its centre; its bounds would overlap long before.
      {"box diamond corner short", box({0, 0, 0}, {1, 1, 1}), box({1 + r2 + 0.01f, 0, 0}, {1, 1, 1}, turned), false},
      {"box diamond corner in", box({0, 0, 0}, {1, 1, 1}), box({1 + r2 - 0.01f, 0, 0}, {1, 1, 1}, turned), true},
      {"diamond edge crossing", box({0, 0, 0}, {1, 1, 1}, turned), box({1.5f, 1.5f, 0}, {0.5f, 0.5f, 0.5f}), false},
      {"sphere at box corner out", box({0, 0, 0}, {1, 1, 1}), sphere({1.6f, 1.6f, 0}, 0.8f), false},
      {"sphere at box corner in", box({0, 0, 0}, {1, 1, 1}), sphere({1.5f, 1.5f, 0}, 0.75f), true},
      {"capsule lying over box edge out", box({0, 0, 0}, {1, 1, 1}), capsule({1.3f, 1.3f, 0}, 0.4f, 5, turned), false},
      {"capsule lying over box edge in", box({0, 0, 0}, {1, 1, 1}), capsule({1.2f, 1.2f, 0}, 0.3f, 5, turned), true},
      {"capsule end above box out", box({0, 0, 0}, {1, 1, 1}), capsule({0, 2.6f, 0}, 0.5f, 1), false},
      {"capsule end above box in", box({0, 0, 0}, {1, 1, 1}), capsule({0, 2.4f, 0}, 0.5f, 1), true},
      {"capsule through box", box({0, 0, 0}, {1, 1, 1}), capsule({0, 0, 0}, 0.1f, 5, turned), true},
      {"capsule capsule crossed", capsule({0, 0, 0}, 0.3f, 2), capsule({0.55f, 0, 0}, 0.3f, 2, turned), true},
      {"capsule capsule parallel apart", capsule({0, 0, 0}, 0.3f, 2), capsule({0.61f, 0, 0}, 0.3f, 2), false},
      {"sphere capsule side", capsule({0, 0, 0}, 0.3f, 2), sphere({0.79f, 1.5f, 0}, 0.5f), true},
      {"sphere sphere", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(physics::Overlaps(c.a, c.b), c.overlap) << c.name;
    // The answer must not depend on argument order, which matters for mixed pairs such as box and
    // sphere.
    EXPECT_EQ(physics::Overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

TEST(PhysicsLayers, NamesMasksAndTheMatrix) {
  // The layer table belongs to the process context, and this test has no fixture to reset it.
  ProcessContext::Reset();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("TruckBox")), "TruckBox");
  for (const char* name : {"EventArea", "Player", "Worker", "Customer", "Item"}) EXPECT_GT(Layers::NameToLayer(name), 0);
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Layers::LayerToName(40), "");
  const int area = Layers::NameToLayer("EventArea");
  {
    LogCapture capture;
    // An unknown name adds no bit: the result is bit 0 for Default plus the bit for EventArea.
    EXPECT_EQ(Layers::Mask({"Default", "EventArea", "NoSuchLayer"}), 1u | (1u << area));
    Layers::Mask({"NoSuchLayer"});
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1u) << "a typo is reported, once";
    EXPECT_TRUE(capture.Contains("NoSuchLayer"));
  }
  EXPECT_TRUE(Layers::Collides(area, 0));
  // Set as (0, area) but read back as (area, 0), and then through the mask, whose bit 0 stands for
  // Default.
  Layers::SetCollision(0, area, false);
  EXPECT_FALSE(Layers::Collides(area, 0)) << "the matrix is symmetric";
  EXPECT_EQ(Layers::CollisionMask(area) & 1u, 0u);
  ProcessContext::Reset();
  EXPECT_TRUE(Layers::Collides(area, 0)) << "a fresh context has the default table";
}

}  // namespace
}  // namespace cs::testing
