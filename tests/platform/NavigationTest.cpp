// Navigation: the mesh built from floors and carved obstacles, path queries, and agents walking
// on the crowd (arrival, remaining distance, warp, off-mesh targets, disabling, avoidance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/log/LogCapture.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Adds up the segments between neighbouring corners. The loop starts at 1, so an empty list or a
// single corner gives 0.
float PathLength(const std::vector<glm::vec3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

// Measures in the ground plane only, so a height difference doesn't count: (0, 0, 0) to (3, 5, 4)
// gives 5. Tests use it where only the place on the floor matters.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// True when some point of the polyline lies inside the rectangle |x - cx| < hx, |z - cz| < hz.
bool CrossesRect(const std::vector<glm::vec3>& corners, glm::vec2 c, glm::vec2 h) {
  for (std::size_t i = 1; i < corners.size(); ++i) {
    // Each segment is probed at 101 points, both ends included, so a 10 m segment is tested every
    // 0.1 m.
    for (int s = 0; s <= 100; ++s) {
      const glm::vec3 p = glm::mix(corners[i - 1], corners[i], static_cast<float>(s) / 100.0f);
      // The comparisons are strict: a path that only touches the rectangle's edge doesn't cross
      // it. The second component of c and h is measured along z.
      if (std::abs(p.x - c.x) < h.x && std::abs(p.z - c.y) < h.y) return true;
    }
  }
  return false;
}

class Navigation : public ::testing::Test {
 protected:
  Navigation() : nav(world.AddSystem<NavigationSystem>(world)) {}

  // The slab is 0.1 m thick and hangs 0.05 m below the node, which puts its top exactly at
  // center.y: a floor at y = 0.5 fills 0.4 to 0.5. The size is given as x and z extents.
  Node& Floor(glm::vec3 center, glm::vec2 size) {
    Node& n = world.CreateNode("floor");
    n.SetPosition(center);
    auto& f = n.AddComponent<NavFloor>();
    f.center = {0, -0.05f, 0};
    f.size = {size.x, 0.1f, size.y};
    return n;
  }

  // The box is raised by half its height so that it stands on the given point: a 2 m box at y = 0
  // reaches from 0 to 2. The yaw turns it about that point's vertical axis.
  Node& Obstacle(glm::vec3 bottomCenter, glm::vec3 size, float yawDegrees = 0) {
    Node& n = world.CreateNode("obstacle");
    n.SetPosition(bottomCenter);
    n.SetEulerAngles({0, yawDegrees, 0});
    auto& o = n.AddComponent<NavObstacle>();
    o.center = {0, size.y * 0.5f, 0};
    o.size = size;
    return n;
  }

  // Works before or after nav.Build(); an agent created earlier joins when the mesh is built. The
  // world owns the node, so the returned reference is good only until that node is destroyed.
  NavMeshAgent& Agent(glm::vec3 at, const std::string& name = "agent") {
    Node& n = world.CreateNode(name);
    n.SetPosition(at);
    return n.AddComponent<NavMeshAgent>();
  }

  // Steps frames until `done` holds or `seconds` of game time pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    // Counts scaled game time, not frames: at a time scale of 8 each step adds 8/60 s, so 10 s
    // pass in about 75 steps. At a time scale of 0 only `done` could end the loop.
    for (float t = 0; t < seconds; t += kFrame * world.TimeScale()) {
      if (done()) return true;
      world.Step(kFrame);
    }
    // Looks once more, because the last step may be the one that fulfils the condition. As `done`
    // also runs before each step, callers can use it to sample values frame by frame.
    return done();
  }

  // Must stay declared before nav: members are initialised in declaration order, and nav is bound
  // to a system that is added to this world.
  World world;
  NavigationSystem& nav;
  // Output buffer that the tests hand to the path queries and then inspect.
  std::vector<glm::vec3> corners;
};

// ---- the mesh and path queries ------------------------------------------------------------

TEST_F(Navigation, PathQueryRunsFromNearFromToNearToOnTheFloorsTop) {
  Floor({0, 0.5f, 0}, {20, 20});
  ASSERT_TRUE(nav.Build());
  EXPECT_GT(nav.LastBuild().polygons, 0);

  ASSERT_TRUE(nav.FindPath({-6, 0.5f, 2}, {7, 0.5f, -3}, corners));
  ASSERT_GE(corners.size(), 2u);
  EXPECT_LT(glm::distance(corners.front(), glm::vec3(-6, 0.5f, 2)), 0.02f);
  EXPECT_LT(glm::distance(corners.back(), glm::vec3(7, 0.5f, -3)), 0.02f);
  // Both ends lie at the same height, so leaving y at 0 doesn't change the expected length,
  // sqrt(13² + 5²) or about 13.93 m.
  EXPECT_NEAR(PathLength(corners), glm::distance(glm::vec3(-6, 0, 2), glm::vec3(7, 0, -3)), 0.02f)
      << "open floor: straight line";

  // The buffer still holds the previous path here, so finding it empty afterwards shows that a
  // failed query clears it.
  EXPECT_FALSE(nav.FindPath({-6, 0.5f, 2}, {60, 0.5f, 60}, corners)) << "no mesh anywhere near the end";
  EXPECT_TRUE(corners.empty());
}

// One box placed on the middle of the straight 10 m walk from x = -5 to x = 5.
struct CarveCase {
  const char* name;
  glm::vec3 size;
  float yaw;
  float lift;  // how far above the floor the box's bottom is
  // Whether the path has to bend around the box, or may run straight on beneath it.
  bool blocks;
};

class NavigationCarving : public Navigation, public ::testing::WithParamInterface<CarveCase> {};

TEST_P(NavigationCarving, PathGoesAroundACarvedBoxAndNeverThroughIt) {
  const CarveCase& c = GetParam();
  Floor({0, 0, 0}, {20, 20});
  Obstacle({0, c.lift, 0}, c.size, c.yaw);
  ASSERT_TRUE(nav.Build());

  const glm::vec3 from(-5, 0, 0), to(5, 0, 0);
  ASSERT_TRUE(nav.FindPath(from, to, corners));
  EXPECT_LT(Flat(corners.front(), from), 0.02f);
  EXPECT_LT(Flat(corners.back(), to), 0.02f);
  if (c.blocks) {
    // The rotated box's footprint contains this rectangle.
    const glm::vec2 half = c.yaw == 0 ? glm::vec2(c.size.x, c.size.z) * 0.5f : glm::vec2(1.5f, 1.5f);
    EXPECT_FALSE(CrossesRect(corners, {0, 0}, half));
    // The straight way is 10 m. Rounding the end of the 6 m shelf takes at least 2 * sqrt(4.5² +
    // 3²) + 1, about 11.8 m, even before any clearance is added.
    EXPECT_GT(PathLength(corners), 10.5f);
  } else {
    // Just the start and the end: nothing below the raised box bends the path.
    EXPECT_EQ(corners.size(), 2u);
    EXPECT_NEAR(PathLength(corners), 10.0f, 0.02f);
  }
}

// The two 0.3 m high boxes differ only in lift: the same footprint blocks when it stands on the
// floor and lets the path through when its bottom is 2.5 m up. Names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boxes, NavigationCarving,
                         ::testing::Values(CarveCase{"Shelf", {1, 2, 6}, 0, 0, true},
                                           CarveCase{"TurnedCounter", {3, 1, 3}, 45, 0, true},
                                           CarveCase{"LowCrateOnTheFloor", {1, 0.3f, 6}, 0, 0.0f, true},
                                           CarveCase{"LampAboveHeadHeight", {1, 0.3f, 6}, 0, 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, AWallAcrossTheFloorLeavesOnlyTheNearestReachablePoint) {
  Floor({0, 0, 0}, {20, 10});
  Obstacle({0, 0, 0}, {1, 2, 12});  // cuts the floor in two halves
  ASSERT_TRUE(nav.Build());
  // An end that can't be reached isn't a failure: the query succeeds with a path to the closest
  // point it can get to, so callers have to look at the last corner to know where it leads.
  ASSERT_TRUE(nav.FindPath({-5, 0, 0}, {5, 0, 0}, corners));
  EXPECT_LT(corners.back().x, -0.5f) << "the path ends on the near side of the wall";
  // The wall's near face is at x = -0.5 and the mesh stays about half a metre clear of it, so the
  // path should end near x = -1.
  EXPECT_GT(corners.back().x, -1.2f);
}

TEST_F(Navigation, SceneLoadBuildsTheMeshAndEnablingAnObstacleRebuildsIt) {
  Node* wall = nullptr;
  NavMeshAgent* agent = nullptr;
  world.RegisterScene("shop", [&](World&) {
    Floor({0, 0, 0}, {20, 20});
    wall = &Obstacle({0, 0, 0}, {1, 2, 6});
    // Switched off before the mesh is built, so it carves nothing yet and the first path is the
    // straight 10 m.
    wall->SetActive(false);
    agent = &Agent({-5, 0, 0});
  });
  world.LoadScene("shop");
  // Loading the scene has already built the mesh, without a call to Build() or a step.
  ASSERT_TRUE(nav.IsBuilt());
  EXPECT_FALSE(nav.IsDirty());
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_NEAR(agent->RemainingDistance(), 10.0f, 0.05f);

  wall->SetActive(true);
  // Activating the obstacle only marks the mesh as outdated; the rebuild happens in the next step,
  // so queries made in between would still see the old mesh.
  EXPECT_TRUE(nav.IsDirty());
  world.Step(kFrame);
  EXPECT_FALSE(nav.IsDirty());
  ASSERT_TRUE(nav.FindPath({-5, 0, 0}, {5, 0, 0}, corners));
  EXPECT_GT(PathLength(corners), 10.5f);
  // No new SetDestination is made here: the agent keeps its goal through the rebuild and its
  // remaining distance switches to the new route by itself.
  EXPECT_TRUE(agent->HasPath()) << "the agent walks on after the rebuild";
  EXPECT_GT(agent->RemainingDistance(), 10.3f) << "now around the wall";
  EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
  EXPECT_LT(Flat(agent->GetNode().Position(), {5, 0, 0}), 0.1f);
}

// ---- agents ------------------------------------------------------------------------------

struct ArrivalCase {
  const char* name;
  // How far short of the target the agent is expected to halt; 0 means on the target itself.
  float stoppingDistance;
  float timeScale;
};

class NavigationArrival : public Navigation, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavigationArrival, AgentWalksToItsTargetAndRemainingDistanceFallsToZero) {
  const ArrivalCase& c = GetParam();
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  agent.stoppingDistance = c.stoppingDistance;
  ASSERT_TRUE(nav.Build());
  world.SetTimeScale(c.timeScale);
  ASSERT_TRUE(agent.IsOnNavMesh());

  const glm::vec3 target(5, 0, 1);
  // Path and distance must be ready as soon as the call returns, with no step in between. The
  // expected length is sqrt(10² + 1²), about 10.05 m.
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_NEAR(agent.RemainingDistance(), glm::distance(glm::vec3(-5, 0, 0), target), 0.05f) << "known at once";

  float last = agent.RemainingDistance();
  float fastest = 0;
  bool decreasing = true;
  // The condition doubles as a probe: it records distance and speed in each frame and ends the run
  // once the path is gone.
  const bool arrived = RunUntil(
      [&] {
        const float now = agent.RemainingDistance();
        // The 1 mm allowance absorbs rounding; a larger rise from one frame to the next means the
        // agent was led away from its target.
        decreasing = decreasing && now <= last + 1e-3f;
        last = now;
        fastest = std::max(fastest, glm::length(agent.Velocity()));
        return !agent.HasPath();
      },
      10.0f);
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(decreasing);
  // Drops to exactly 0 together with the path, even in the case where the agent halts 1 m short of
  // its target.
  EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_LE(fastest, agent.speed + 1e-3f);
  EXPECT_GT(fastest, agent.speed * 0.9f);

  const glm::vec3 p = agent.GetNode().Position();
  EXPECT_NEAR(Flat(p, target), c.stoppingDistance, 0.1f);
  EXPECT_NEAR(p.y, 0.0f, 0.01f) << "the node stands on the floor, not a voxel above it";
  const glm::vec3 facing = agent.GetNode().Forward();
  // The target lies 10 m along x and 1 m along z from the start. A dot product above 0.98 keeps
  // the facing within about 11.5 degrees of that direction.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec2(facing.x, facing.z)), glm::normalize(glm::vec2(10, 1))), 0.98f)
      << "turned to walk";

  // Half a second's worth of further frames would reveal an agent that slides on or is pulled back
  // after arriving.
  world.StepFrames(30);
  EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
  EXPECT_LT(Flat(agent.GetNode().Position(), p), 1e-3f) << "stays where it stopped";
}

// The last case puts 8/60, about 0.13 s, of game time into one step and must still keep the same
// limits on speed and on the place where the agent stops.
INSTANTIATE_TEST_SUITE_P(Stops, NavigationArrival,
                         ::testing::Values(ArrivalCase{"AtTheTarget", 0.0f, 1.0f},
                                           ArrivalCase{"AtStoppingDistance", 1.0f, 1.0f},
                                           ArrivalCase{"FastForwarded", 0.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, RemainingDistanceRunsAlongTheCornersAroundAnObstacle) {
  Floor({0, 0, 0}, {20, 20});
  Obstacle({0, 0, 0}, {1, 2, 6});
  NavMeshAgent& agent = Agent({-4, 0, 0});
  ASSERT_TRUE(nav.Build());
  ASSERT_TRUE(agent.SetDestination({4, 0, 0}));

  agent.PathCorners(corners);
  // A start, at least one bend and an end; two corners would be a line straight through the shelf.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Flat(corners.front(), {-4, 0, 0}), 0.02f);
  EXPECT_NEAR(agent.RemainingDistance(), PathLength(corners), 1e-3f);
  EXPECT_GT(agent.RemainingDistance(), 8.5f) << "not the straight line through the shelf";

  bool insideShelf = false;
  bool matchesCorners = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        const glm::vec3 p = agent.GetNode().Position();
        // Half the shelf's 1 m by 6 m footprint, without clearance, so this catches the agent's
        // centre entering the box itself.
        insideShelf = insideShelf || (std::abs(p.x) < 0.5f && std::abs(p.z) < 3.0f);
        // Distance and corners are compared only while a path exists, since the path is dropped on
        // arrival.
        if (agent.HasPath()) {
          agent.PathCorners(corners);
          matchesCorners = matchesCorners && std::abs(agent.RemainingDistance() - PathLength(corners)) < 1e-3f;
        }
        return !agent.HasPath();
      },
      10.0f));
  EXPECT_FALSE(insideShelf);
  EXPECT_TRUE(matchesCorners);
  EXPECT_LT(Flat(agent.GetNode().Position(), {4, 0, 0}), 0.1f);
}

TEST_F(Navigation, WarpPlacesAtOnceAndCodeThatMovesTheNodeIsFollowed) {
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(nav.Build());
  Node& node = agent.GetNode();

  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // The node stands at the new place when the call returns, before any step has run.
  ASSERT_TRUE(agent.Warp({2, 0, 3}));
  EXPECT_LT(glm::distance(node.Position(), glm::vec3(2, 0, 3)), 1e-3f);
  EXPECT_FALSE(agent.HasPath()) << "a warp drops the path";
  // The frames after the warp show that the agent itself moved along: one still walking towards x
  // = 5 would drag the node away.
  world.StepFrames(10);
  EXPECT_LT(glm::distance(node.Position(), glm::vec3(2, 0, 3)), 1e-3f);

  // A refused warp has to leave the node where it was instead of placing it partway.
  EXPECT_FALSE(agent.Warp({40, 0, 40})) << "nowhere near the mesh";
  EXPECT_LT(glm::distance(node.Position(), glm::vec3(2, 0, 3)), 1e-3f);

  // Code moves the node in the middle of a walk: the agent walks on from there.
  ASSERT_TRUE(agent.SetDestination({-5, 0, 3}));
  world.StepFrames(20);
  // Written straight to the node, past the agent. The next step must take over the new position
  // instead of putting the node back, and plan the rest of the walk from there.
  node.SetPosition({6, 0, -4});
  world.Step(kFrame);
  EXPECT_LT(Flat(node.Position(), {6, 0, -4}), 0.1f);
  EXPECT_TRUE(agent.HasPath());
  // Nothing stands on this floor, so the remaining way is the straight line to the goal.
  EXPECT_NEAR(agent.RemainingDistance(), Flat(node.Position(), {-5, 0, 3}), 0.05f);
  EXPECT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 10.0f));
  EXPECT_LT(Flat(node.Position(), {-5, 0, 3}), 0.1f);

  // Placed by code and sent off in the same frame (a shopper taken from the pool).
  node.SetPosition({0, 0, -6});
  // No step has run since the node was moved, so the agent must read the node's position now. From
  // its last stop at (-5, 0, 3) the distance would be about 5.8 m instead of 12.
  ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
  EXPECT_NEAR(agent.RemainingDistance(), 12.0f, 0.05f) << "the path starts where the node was put";
}

struct OffMeshCase {
  const char* name;
  glm::vec3 target;
  glm::vec3 expected;  // the reachable point it should walk to
};

class NavigationOffMesh : public Navigation, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(NavigationOffMesh, DestinationOffTheMeshGoesToTheNearestReachablePoint) {
  const OffMeshCase& c = GetParam();
  Floor({0, 0, 0}, {10, 10});
  // The main floor ends at z = 5 and this one starts at z = 10, which leaves a gap of 5 m.
  Floor({0, 0, 12}, {4, 4});        // an island nobody can walk to
  // Fills x from 2 to 4 and z from -3 to -1. The target at z = -1.8 is 0.8 m from the face at z =
  // -1 and farther from the others, so the agent should stop in front of that face, at about z =
  // -0.5.
  Obstacle({3, 0, -2}, {2, 2, 2});  // a crate to aim into
  NavMeshAgent& agent = Agent({0, 0, 0});
  ASSERT_TRUE(nav.Build());

  ASSERT_TRUE(agent.SetDestination(c.target));
  // Destination() gives the point the agent really walks to, not the one that was asked for.
  EXPECT_LT(Flat(agent.Destination(), c.expected), 0.15f);
  ASSERT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 10.0f));
  EXPECT_LT(Flat(agent.GetNode().Position(), c.expected), 0.2f);
}

// The mesh keeps about half a metre clear of floor edges and obstacles: the 0.4 m agent radius,
// rounded out to whole 0.1 m cells.
INSTANTIATE_TEST_SUITE_P(Targets, NavigationOffMesh,
                         ::testing::Values(OffMeshCase{"BeyondTheFloorEdge", {7, 0, 0}, {4.5f, 0, 0}},
                                           OffMeshCase{"InsideACrate", {3, 0, -1.8f}, {3, 0, -0.5f}},
                                           OffMeshCase{"OnAnUnreachableIsland", {0, 0, 12}, {0, 0, 4.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, DestinationFarFromAnyMeshIsRefusedAndTheAgentStays) {
  Floor({0, 0, 0}, {10, 10});
  NavMeshAgent& agent = Agent({1, 0, 1});
  ASSERT_TRUE(nav.Build());
  world.Step(kFrame);
  // Taken after one step, so that any adjustment on joining the mesh isn't mistaken for walking.
  const glm::vec3 before = agent.GetNode().Position();
  EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
  EXPECT_FALSE(agent.HasPath());
  world.StepFrames(60);
  EXPECT_LT(glm::distance(agent.GetNode().Position(), before), 1e-3f);
}

TEST_F(Navigation, DisabledAgentStaysPutAndRejoinsWhereItsNodeStands) {
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(nav.Build());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.StepFrames(20);

  agent.SetEnabled(false);
  const glm::vec3 stopped = agent.GetNode().Position();
  // Takes effect at once, without a step: the agent is out of the crowd and accepts no
  // destination.
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  world.StepFrames(60);
  EXPECT_LT(glm::distance(agent.GetNode().Position(), stopped), 1e-4f);
  EXPECT_EQ(nav.CrowdAgentCount(), 0);
  // CalculatePath starts from the node's position and doesn't need the agent to be a crowd member.
  ASSERT_TRUE(agent.CalculatePath({5, 0, 5}, corners)) << "paths still work out of the crowd";
  EXPECT_LT(Flat(corners.front(), stopped), 0.02f);

  agent.GetNode().SetPosition({2, 0, 2});
  // Enabling joins the agent again right away at the node's new place. The earlier walk isn't
  // resumed, so a new destination is needed.
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  world.StepFrames(10);
  EXPECT_LT(Flat(agent.GetNode().Position(), {2, 0, 2}), 1e-3f);
  ASSERT_TRUE(agent.SetDestination({2, 0, -4}));
  EXPECT_NEAR(agent.RemainingDistance(), 6.0f, 0.05f);

  // An inactive node counts as disabled too.
  agent.GetNode().SetActive(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  world.StepFrames(30);
  EXPECT_LT(Flat(agent.GetNode().Position(), {2, 0, 2}), 1e-3f);

  // A walking agent destroyed with its node leaves the crowd.
  agent.GetNode().SetActive(true);
  ASSERT_TRUE(agent.SetDestination({2, 0, -4}));
  EXPECT_EQ(nav.CrowdAgentCount(), 1);
  // The agent goes with its node, so neither may be used through these references from here on;
  // only the crowd's count is checked.
  agent.GetNode().Destroy();
  world.StepFrames(2);
  EXPECT_EQ(nav.CrowdAgentCount(), 0);
}

TEST_F(Navigation, StoppedAgentHoldsItsPathAndWalksOnWhenReleased) {
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(nav.Build());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.StepFrames(30);
  agent.isStopped = true;
  // Gives the agent a second to brake before its position is sampled; the next 30 frames then show
  // that it really holds still.
  world.StepFrames(60);
  const glm::vec3 held = agent.GetNode().Position();
  world.StepFrames(30);
  EXPECT_LT(glm::distance(agent.GetNode().Position(), held), 1e-3f);
  EXPECT_TRUE(agent.HasPath());
  // The held path is still measured from where the agent stands, so a stop doesn't freeze or clear
  // the distance.
  EXPECT_NEAR(agent.RemainingDistance(), Flat(held, {5, 0, 0}), 0.05f);

  agent.isStopped = false;
  EXPECT_TRUE(RunUntil([&] { return !agent.HasPath(); }, 10.0f));
  EXPECT_LT(Flat(agent.GetNode().Position(), {5, 0, 0}), 0.1f);
}

TEST_F(Navigation, TwoAgentsWalkingAtEachOtherPassWithoutMerging) {
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& a = Agent({-4, 0, 0}, "a");
  NavMeshAgent& b = Agent({4, 0, 0}, "b");
  ASSERT_TRUE(nav.Build());
  ASSERT_TRUE(a.SetDestination({4, 0, 0}));
  ASSERT_TRUE(b.SetDestination({-4, 0, 0}));

  // Starts above the largest distance possible on a 20 m floor, about 28.3 m, so the first sample
  // replaces it.
  float closest = 100;
  RunUntil(
      [&] {
        closest = std::min(closest, Flat(a.GetNode().Position(), b.GetNode().Position()));
        return !a.HasPath() && !b.HasPath();
      },
      12.0f);
  EXPECT_GT(closest, 0.6f) << "radii 0.4 each: they may brush, never overlap";
  EXPECT_LT(Flat(a.GetNode().Position(), {4, 0, 0}), 0.3f);
  EXPECT_LT(Flat(b.GetNode().Position(), {-4, 0, 0}), 0.3f);
}

TEST_F(Navigation, AgentsOffTheMeshOrBeforeTheBuildAreNotOnIt) {
  NavMeshAgent& early = Agent({0, 0, 0});
  EXPECT_FALSE(early.IsOnNavMesh()) << "no mesh yet";
  EXPECT_FALSE(early.SetDestination({1, 0, 0}));
  // A distance of 0 also means that there is no path at all, so on its own it doesn't prove
  // arrival.
  EXPECT_FLOAT_EQ(early.RemainingDistance(), 0.0f);
  Floor({0, 0, 0}, {10, 10});
  NavMeshAgent& outside = Agent({30, 0, 0});
  ASSERT_TRUE(nav.Build());
  EXPECT_TRUE(early.IsOnNavMesh()) << "joins when the mesh is built";
  EXPECT_FALSE(outside.IsOnNavMesh());
  EXPECT_FALSE(outside.SetDestination({0, 0, 0}));

  // Moved onto the floor by code: it joins.
  outside.GetNode().SetPosition({2, 0, 2});
  // Unlike enabling, moving the node onto the mesh takes effect with the next step.
  world.Step(kFrame);
  EXPECT_TRUE(outside.IsOnNavMesh());
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

// The player steers by moving its destination a short way ahead every frame; it must walk along
// that line, not drift sideways.
TEST_F(Navigation, DestinationReSetAShortWayAheadEveryFrameWalksStraight) {
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& agent = Agent({-6, 0, 0});
  ASSERT_TRUE(nav.Build());
  const glm::vec3 heading = glm::normalize(glm::vec3(1, 0, 0.5f));
  for (int i = 0; i < 180; ++i) {
    // The target is set from the current position, so it stays 0.6 m ahead and is never reached;
    // 180 frames make 3 s of steering.
    agent.SetDestination(agent.GetNode().Position() + heading * 0.6f);
    world.Step(kFrame);
  }
  const glm::vec3 walked = agent.GetNode().Position() - glm::vec3(-6, 0, 0);
  // Makes sure the agent really walked, and keeps normalize below away from a vector of almost no
  // length.
  ASSERT_GT(glm::length(walked), 3.0f);
  const float degreesOff = glm::degrees(std::acos(glm::dot(glm::normalize(walked), heading)));
  EXPECT_LT(degreesOff, 3.0f);
}

// The shop's largest crowd: up to about 40 shoppers, 5 staff and the player (the guiding arrow's
// agent only asks for paths and stays out of the crowd). The default crowd holds it twice over;
// an agent beyond a crowd's size stays off the mesh with a warning instead of breaking the others.
TEST_F(Navigation, TheDefaultCrowdHoldsTheShopsLargestCrowdWithRoomToSpare) {
  constexpr int kShopCrowd = 40 + 5 + 1;
  EXPECT_GE(NavMeshSettings{}.maxAgents, 2 * kShopCrowd);
  Floor({0, 0, 0}, {20, 20});
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 2 * kShopCrowd; ++i) {
    // Rows of ten, 2 m apart: agent 0 stands at (-9, -9) and agent 91 at (-7, 9). The spacing
    // keeps the agents clear of each other and of the floor's edge.
    agents.push_back(&Agent({-9.0f + static_cast<float>(i % 10) * 2.0f, 0, -9.0f + static_cast<float>(i / 10) * 2.0f}));
  }
  ASSERT_TRUE(nav.Build());
  EXPECT_EQ(nav.CrowdAgentCount(), 2 * kShopCrowd);
  // Sends each agent to the point mirrored through the centre. The grid has no place at the centre
  // itself, so each one has a real way to go.
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->SetDestination(-a->GetNode().Position()));
  world.Step(kFrame);
  EXPECT_EQ(nav.CrowdAgentCount(), 2 * kShopCrowd);

  NavMeshSettings small;
  small.maxAgents = 3;
  nav.SetSettings(small);
  // Has to exist before the build, because it records only what is logged during its lifetime.
  LogCapture log;
  ASSERT_TRUE(nav.Build());
  // The new limit applies with this build: the agents join a fresh crowd until its three places
  // are taken, the first agent among them and the last one not.
  EXPECT_EQ(nav.CrowdAgentCount(), 3);
  EXPECT_TRUE(log.Contains(spdlog::level::warn, "the crowd is full (3 agents)"));
  EXPECT_TRUE(agents[0]->IsOnNavMesh());
  EXPECT_FALSE(agents.back()->IsOnNavMesh());
}

// Asking again for the destination an agent walks to or stands at is not looked up again; these
// are the cases in which the same destination must still send it walking.
TEST_F(Navigation, TheSameDestinationAskedAgainWalksOnWhereverTheAgentWasLeftOff) {
  Floor({0, 0, 0}, {20, 20});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(nav.Build());
  Node& node = agent.GetNode();
  const glm::vec3 goal(5, 0, 0);
  const auto arrive = [&] {
    return RunUntil(
        [&] {
          agent.SetDestination(goal);  // every frame, as a character's stay step does
          // Checked right after asking again, so an agent at its goal must not be handed a new
          // path by that request, or this would never hold.
          return !agent.HasPath() && Flat(node.Position(), goal) < 0.1f;
        },
        10.0f);
  };

  ASSERT_TRUE(agent.SetDestination(goal));
  world.StepFrames(30);
  const float halfway = agent.RemainingDistance();
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.HasPath());
  // Compared without a step in between: the repeated request may neither plan anew nor change the
  // distance.
  EXPECT_FLOAT_EQ(agent.RemainingDistance(), halfway) << "still the same walk";
  ASSERT_TRUE(arrive());
  world.StepFrames(30);
  EXPECT_LT(Flat(node.Position(), goal), 0.1f) << "asked every frame, it stands at its goal";
  EXPECT_FALSE(agent.HasPath());

  node.SetPosition({0, 0, 4});  // moved by code
  // The agent had arrived at this very goal, so it must notice that its node has since been moved,
  // even before the next step.
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_TRUE(arrive()) << "walks back from where the code put it";

  ASSERT_TRUE(agent.SetDestination({-5, 0, 0}));
  world.StepFrames(20);
  agent.ResetPath();
  world.StepFrames(30);
  const glm::vec3 stoppedAt = node.Position();
  // Enough way must be left, or walking on after the reset couldn't be told from standing still.
  ASSERT_GT(Flat(stoppedAt, {-5, 0, 0}), 1.0f);
  ASSERT_TRUE(agent.SetDestination({-5, 0, 0}));
  EXPECT_TRUE(agent.HasPath()) << "a reset path is walked again";
  world.StepFrames(30);
  EXPECT_LT(Flat(node.Position(), {-5, 0, 0}), Flat(stoppedAt, {-5, 0, 0}) - 0.3f);

  // A wall built across the way while it walks: the same destination now goes around.
  ASSERT_TRUE(agent.Warp({-5, 0, 0}));
  ASSERT_TRUE(agent.SetDestination(goal));
  world.Step(kFrame);
  // Covers x from 1.8 to 2.2 and z from -10 to 4, which leaves a way around only beyond z = 4. The
  // step that follows carves it into the mesh.
  Obstacle({2, 0, -3}, {0.4f, 2, 14});
  world.Step(kFrame);
  ASSERT_TRUE(agent.SetDestination(goal));
  ASSERT_TRUE(agent.PathCorners(corners) > 2) << "around the wall";
  EXPECT_FALSE(CrossesRect(corners, {2, -3}, {0.2f, 7}));
}

}  // namespace
}  // namespace cs
