/*
 * Fills a World with renderers and lights, has a DrawList build itself from the world's
 * GraphicsScene, and checks the batches, instances, blob shadows and lighting that result. A batch
 * is a run of the instance array plus a mesh number, which MeshShapeAt turns back into a shape.
 * Build takes a layer mask and, optionally, a camera; only with a camera are things outside the
 * view dropped and facet counts chosen by size on screen. The list shows the scene as it was at
 * the last Build, so tests rebuild after each change before reading it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "app/desktop/CameraView.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : scene(world.AddSystem<GraphicsScene>(world)) {}

  // Returns the live component so that a test can go on changing it or its node; the list sees
  // such changes at the next Build.
  MeshRenderer& Add(MeshKind kind, glm::vec3 position, glm::vec3 size = glm::vec3(1), glm::vec4 color = glm::vec4(1)) {
    Node& n = world.CreateNode("r");
    n.SetPosition(position);
    auto& r = n.AddComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.color = color;
    return r;
  }
  // Sums over batches because one kind can be spread over several meshes, as two rounded boxes of
  // different sizes are.
  std::uint32_t Instances(MeshKind kind, bool transparent = false) const {
    std::uint32_t n = 0;
    for (const DrawBatch& b : list.Batches()) {
      if (list.MeshShapeAt(b.mesh).kind == kind && b.transparent == transparent) n += b.count;
    }
    return n;
  }

  // Must stay declared before scene: members are initialised in this order, and scene is bound to
  // a system that world creates.
  World world;
  GraphicsScene& scene;
  DrawList list;
};

// The rows are the top three of an affine matrix, so with w = 1 each row's fourth number adds the
// translation.
glm::vec3 Apply(const DrawInstance& d, glm::vec3 p) {
  const glm::vec4 q(p, 1);
  return {glm::dot(d.row0, q), glm::dot(d.row1, q), glm::dot(d.row2, q)};
}

TEST_F(DrawListTest, SameMeshesBatchIntoOneRunOpaqueFirst) {
  Add(MeshKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
  Add(MeshKind::Sphere, {0, 0, 0});
  Add(MeshKind::Box, {1, 0, 0}, {2, 1, 1}, {0, 1, 0, 1});
  Add(MeshKind::Box, {2, 0, 0}, {1, 1, 1}, {0, 0, 1, 0.5f});  // transparent: its own batch, drawn late
  Add(MeshKind::RoundedBox, {3, 0, 0}, {1, 1, 1});
  Add(MeshKind::RoundedBox, {4, 0, 0}, {1, 2, 1});  // another real size, another mesh
  Add(MeshKind::Box, {5, 0, 0}, {0.1f, 0.1f, 0.1f});
  list.Build(scene, ~0u);

  // Opaque boxes, the sphere, two rounded box sizes and the transparent box make 5 batches. They
  // need only 4 meshes, since the transparent box shares the opaque boxes' mesh, whose sizes and
  // colours live in the instances.
  EXPECT_EQ(list.Batches().size(), 5u);
  EXPECT_EQ(Instances(MeshKind::Box), 3u);
  EXPECT_EQ(Instances(MeshKind::Box, true), 1u);
  EXPECT_EQ(Instances(MeshKind::Sphere), 1u);
  EXPECT_EQ(Instances(MeshKind::RoundedBox), 2u);
  EXPECT_EQ(list.MeshCount(), 4u);
  EXPECT_EQ(list.Instances().size(), 7u);

  // Batches tile the instance array in order, transparent ones after every opaque one.
  std::uint32_t next = 0;
  bool seenTransparent = false;
  for (const DrawBatch& b : list.Batches()) {
    EXPECT_EQ(b.first, next);
    next += b.count;
    if (seenTransparent) {
      EXPECT_TRUE(b.transparent);
    }
    seenTransparent = seenTransparent || b.transparent;
  }
  EXPECT_EQ(next, list.Instances().size());

  // A second build over an unchanged scene gives the same mesh numbers.
  const std::size_t meshes = list.MeshCount();
  list.Build(scene, ~0u);
  EXPECT_EQ(list.MeshCount(), meshes);
}

TEST_F(DrawListTest, InstancesCarryTheModelMatrixAndColour) {
  MeshRenderer& r = Add(MeshKind::Box, {1, 2, 3}, {2, 4, 6}, {0.1f, 0.2f, 0.3f, 1});
  r.offset = {0, 0.5f, 0};
  r.GetNode().SetLocalScale({2, 1, 1});
  r.GetNode().SetLocalEulerAngles({0, 90, 0});
  MeshRenderer& rounded = Add(MeshKind::RoundedBox, {0, 0, 0}, {2, 4, 6});
  list.Build(scene, ~0u);

  ASSERT_EQ(list.Instances().size(), 2u);
  const DrawInstance* box = nullptr;
  const DrawInstance* round = nullptr;
  // There is one renderer of each kind, so the first instance of a batch is the one wanted.
  for (const DrawBatch& b : list.Batches()) {
    (list.MeshShapeAt(b.mesh).kind == MeshKind::Box ? box : round) = &list.Instances()[b.first];
  }
  ASSERT_TRUE(box && round);
  EXPECT_EQ(box->color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  // The unit box's corner goes through size, offset, the node's scale and turn, then its position.
  const glm::vec3 expected = r.GetNode().TransformPoint(r.offset + glm::vec3(0.5f) * r.size);
  const glm::vec3 got = Apply(*box, glm::vec3(0.5f));
  EXPECT_NEAR(got.x, expected.x, 1e-5f);
  EXPECT_NEAR(got.y, expected.y, 1e-5f);
  EXPECT_NEAR(got.z, expected.z, 1e-5f);
  // A mesh built at its real size is not stretched again.
  EXPECT_EQ(Apply(*round, {1, 2, 3}), rounded.GetNode().TransformPoint({1, 2, 3}));
}

TEST_F(DrawListTest, VisibilityFollowsEnabledActiveAndCullingMask) {
  MeshRenderer& shown = Add(MeshKind::Box, {0, 0, 0});
  MeshRenderer& disabled = Add(MeshKind::Box, {0, 0, 0});
  MeshRenderer& inactive = Add(MeshKind::Box, {0, 0, 0});
  MeshRenderer& onLayer5 = Add(MeshKind::Box, {0, 0, 0});
  MeshRenderer& badLayer = Add(MeshKind::Box, {0, 0, 0});
  disabled.SetEnabled(false);
  inactive.GetNode().SetActive(false);
  onLayer5.GetNode().SetLayer(5);
  badLayer.GetNode().SetLayer(40);

  // Layer 40 has no bit in a 32-bit mask, so badLayer is left out even with every bit set. That
  // leaves shown and onLayer5, which the next two masks pick out one at a time.
  list.Build(scene, ~0u);
  EXPECT_EQ(list.Instances().size(), 2u);
  list.Build(scene, ~(1u << 5));
  EXPECT_EQ(list.Instances().size(), 1u);
  list.Build(scene, 1u << 5);
  EXPECT_EQ(list.Instances().size(), 1u);

  disabled.SetEnabled(true);
  inactive.GetNode().SetActive(true);
  shown.GetNode().Destroy();
  // The frame step comes between Destroy and Build so that the world has dealt with the removal;
  // the 2 then counted are the renderers switched back on.
  world.StepFrames(1);
  list.Build(scene, 1u);
  EXPECT_EQ(list.Instances().size(), 2u);
}

TEST_F(DrawListTest, SceneMadeLaterPicksUpLiveRenderers) {
  // Needs a world of its own, because the fixture's already has its GraphicsScene before any
  // renderer exists. The late scene must find components already attached, and still skip the
  // disabled one.
  World other;
  Node& a = other.CreateNode("a");
  a.AddComponent<MeshRenderer>();
  Node& b = other.CreateNode("b");
  b.AddComponent<MeshRenderer>().SetEnabled(false);
  other.CreateNode("light").AddComponent<DirectionalLight>();
  GraphicsScene& late = other.AddSystem<GraphicsScene>(other);
  EXPECT_EQ(late.Renderers().size(), 1u);
  EXPECT_NE(late.MainLight(), nullptr);
}

TEST_F(DrawListTest, BlobShadowsSitOnTheGroundUnderCastersAndFadeWithHeight) {
  Node& sun = world.CreateNode("sun");
  sun.SetEulerAngles({90, 0, 0});  // straight down
  auto& light = sun.AddComponent<DirectionalLight>();
  light.shadowGroundHeight = 0.1f;
  light.shadowStrength = 0.5f;
  light.shadowFadeHeight = 2.0f;

  MeshRenderer& resting = Add(MeshKind::Box, {1, 0.6f, 2}, {1, 1, 0.5f});
  resting.castShadow = true;
  MeshRenderer& raised = Add(MeshKind::Sphere, {-1, 1.6f, 0}, {1, 1, 1});
  raised.castShadow = true;
  MeshRenderer& tooHigh = Add(MeshKind::Sphere, {0, 5, 0});
  tooHigh.castShadow = true;
  MeshRenderer& sized = Add(MeshKind::Box, {3, 0.6f, 0});
  sized.castShadow = true;
  sized.shadowRadius = 0.25f;
  sized.GetNode().SetLocalScale({2, 1, 2});
  Add(MeshKind::Box, {0, 0.5f, 0});  // casts nothing
  MeshRenderer& turned = Add(MeshKind::Box, {5, 0.6f, 0}, {3, 1, 0.5f});
  turned.castShadow = true;
  turned.GetNode().SetEulerAngles({0, 90, 0});

  list.Build(scene, ~0u);
  // Shadows come in the order the casters were added: resting, raised, sized, turned. The ball at
  // 5 m has its underside 4.4 m above the ground height, past the fade height of 2, and gets none.
  ASSERT_EQ(list.Shadows().size(), 4u);
  // The first two numbers are the box's own x axis laid out on world x and z, the last two its z
  // axis. Half of 3 m widened by 1.4 is 2.1, half of 0.5 m is 0.35; abs leaves the direction of
  // the turn open.
  const glm::vec4 turnedAxes = list.Shadows()[3].axes;
  EXPECT_NEAR(std::abs(turnedAxes.y), 2.1f, 1e-4f) << "a shelf turned a quarter casts its length along z";
  EXPECT_NEAR(std::abs(turnedAxes.z), 0.35f, 1e-4f);
  const BlobShadow& s0 = list.Shadows()[0];
  EXPECT_EQ(s0.center, glm::vec3(1, 0.1f, 2));
  EXPECT_FLOAT_EQ(s0.strength, 0.5f);
  EXPECT_NEAR(s0.radius, 0.7f, 1e-5f);  // a little wider than the footprint
  EXPECT_TRUE(glm::all(glm::epsilonEqual(s0.axes, glm::vec4(0.7f, 0, 0, 0.35f), 1e-5f)))
      << "a footprint twice as wide as deep casts an ellipse of that shape";
  const BlobShadow& s1 = list.Shadows()[1];
  EXPECT_NEAR(s1.strength, 0.25f, 1e-5f);  // 1 m above the ground, halfway to the fade height
  EXPECT_GT(s1.radius, 0.7f);              // softer and wider when higher
  // An explicit shadowRadius replaces the footprint and is not widened, but still follows the
  // node's scale: 0.25 times 2.
  EXPECT_NEAR(list.Shadows()[2].radius, 0.5f, 1e-5f);

  EXPECT_NEAR(list.Lighting().towardLight.y, 1.0f, 1e-5f);
  // Zero strength must yield no shadows at all, not invisible ones that would still be drawn.
  light.shadowStrength = 0;
  list.Build(scene, ~0u);
  EXPECT_TRUE(list.Shadows().empty());
}

TEST_F(DrawListTest, TheLatestEnabledLightLights) {
  list.Build(scene, ~0u);
  // Copied before any light exists, to compare with once both lights are off again.
  const SceneLighting defaults = list.Lighting();
  auto& warm = world.CreateNode("warm").AddComponent<DirectionalLight>();
  warm.color = {1, 0.5f, 0.5f};
  auto& cold = world.CreateNode("cold").AddComponent<DirectionalLight>();
  cold.color = {0.5f, 0.5f, 1};
  cold.intensity = 2;
  list.Build(scene, ~0u);
  // Each channel is squared, then multiplied: 0.5 becomes 0.25 and, at intensity 2, 0.5, while the
  // blue 1 becomes 2.
  EXPECT_EQ(list.Lighting().lightColor, glm::vec3(0.5f, 0.5f, 2));  // linear (gamma 2) times intensity
  cold.SetEnabled(false);
  list.Build(scene, ~0u);
  EXPECT_EQ(list.Lighting().lightColor, glm::vec3(1, 0.25f, 0.25f));
  warm.GetNode().SetActive(false);
  list.Build(scene, ~0u);
  EXPECT_EQ(list.Lighting().lightColor, defaults.lightColor);
}


// A camera at the origin looking along +z with a 60 degree lens, its picture 720 pixels high.
DrawCamera CameraAlongZ() {
  const CameraView view = CameraView::LookingAt({0, 0, 0}, {0, 0, 1}, 60.0f, 16.0f / 9.0f, 0.1f, 500.0f);
  DrawCamera camera;
  camera.view = view.view;
  camera.projection = view.projection;
  camera.viewportHeight = 720;
  return camera;
}

// Looks at the first batch of the kind only, so the scene should hold one mesh of it. A mesh that
// was not drawn gives -1, which matches no expected count.
int SegmentsOf(const DrawList& list, MeshKind kind) {
  for (const DrawBatch& b : list.Batches()) {
    if (list.MeshShapeAt(b.mesh).kind == kind) return list.MeshShapeAt(b.mesh).Segments();
  }
  return -1;
}

TEST_F(DrawListTest, ThroughACameraRoundMeshesTakeTheFacetsTheirSizeOnScreenNeeds) {
  const DrawCamera camera = CameraAlongZ();
  const struct {
    const char* what;
    MeshKind kind;
    glm::vec3 size;
    float distance;
    int segments;  ///< asked for; 0: the default
    int drawn;
  } cases[] = {
      // 720 px over 2 tan 30° = 1.155 m at 1 m: a 20 cm ball 40 m away is about 3 px across.
      {"a far ball", MeshKind::Sphere, glm::vec3(0.2f), 40.0f, 0, 8},
      {"the same ball close by", MeshKind::Sphere, glm::vec3(0.2f), 0.6f, 0, 32},
      {"a head across the shop", MeshKind::Sphere, glm::vec3(0.3f), 12.0f, 0, 8},  // 8 px: 0.6 px off
      {"a thin arm", MeshKind::Capsule, {0.11f, 0.44f, 0.11f}, 10.0f, 0, 8},
      {"a cylinder seen large", MeshKind::Cylinder, {2.0f, 1.0f, 2.0f}, 3.0f, 0, 32},
      {"a rounded box's corners far away", MeshKind::RoundedBox, {0.5f, 0.5f, 0.5f}, 30.0f, 0, 8},
      {"facets the scene asked for", MeshKind::Sphere, glm::vec3(0.2f), 40.0f, 20, 20},
      {"a box has no facets to choose", MeshKind::Box, glm::vec3(1.0f), 40.0f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case keeps SegmentsOf from finding an earlier case's mesh.
    World w;
    GraphicsScene& s = w.AddSystem<GraphicsScene>(w);
    Node& n = w.CreateNode("r");
    n.SetPosition({0, 0, c.distance});
    auto& r = n.AddComponent<MeshRenderer>();
    r.mesh = c.kind;
    r.size = c.size;
    r.segments = c.segments;
    DrawList seen;
    seen.Build(s, ~0u, camera);
    EXPECT_EQ(SegmentsOf(seen, c.kind), c.drawn);
    // Reusing the list also shows that the facets chosen for the camera do not linger into a build
    // without one.
    seen.Build(s, ~0u);
    const int asked = c.segments > 0 ? c.segments : MeshShape::IsRound(c.kind) ? MeshShape::kDefaultSegments : 0;
    EXPECT_EQ(SegmentsOf(seen, c.kind), asked) << "without a camera everything is drawn as the scene asks";
  }
  // Finer as the outline grows, never finer than the default.
  int last = 0;
  // Must stay in ascending order, since each count is compared with the one before.
  for (float pixels : {0.5f, 2.0f, 8.0f, 20.0f, 40.0f, 200.0f, 5000.0f}) {
    const int n = DrawList::SegmentsFor(pixels, 0.35f);
    EXPECT_GE(n, last) << pixels;
    EXPECT_LE(n, MeshShape::kDefaultSegments);
    // The middle of a facet lies this far inside the true circle of radius pixels. At 8 px, 8
    // facets are 0.61 px off and 12 are 0.27, so only the latter meets 0.35.
    const float gap = pixels * (1.0f - std::cos(3.14159265f / static_cast<float>(n)));
    // At the cap the tolerance may be missed: 32 facets at 5000 px are about 24 px off.
    if (n < MeshShape::kDefaultSegments) {
      EXPECT_LE(gap, 0.35f) << pixels << " px with " << n << " facets";
    }
    last = n;
  }
}

TEST_F(DrawListTest, ThroughACameraWhatLiesOutsideTheViewIsLeftOutButStillCastsItsShadow) {
  world.CreateNode("sun").AddComponent<DirectionalLight>();
  Add(MeshKind::Box, {0, 0, 10});                                  // ahead
  Add(MeshKind::Box, {0, 0, -10}).castShadow = true;                // behind the camera
  Add(MeshKind::Box, {40, 0, 10});                                  // far off to the right
  Add(MeshKind::Box, {0, 0, 600});                                  // past the far plane
  // At z = 10 the view reaches 10 · tan 30° · 16/9 = 10.26 m to each side. This box starts at x =
  // 10, while the one at 40 starts at 39.5.
  Add(MeshKind::Box, {11, 0, 10}, {2, 2, 2});                      // its centre outside, a corner inside
  Add(MeshKind::Capsule, {0, 0, -0.5f}, {0.3f, 1.5f, 0.3f});        // around the camera's own position
  list.Build(scene, ~0u, CameraAlongZ());
  // The box ahead, the box with a corner in view and the capsule remain.
  EXPECT_EQ(list.Instances().size(), 3u);
  EXPECT_EQ(Instances(MeshKind::Capsule), 1u);
  EXPECT_EQ(list.Shadows().size(), 1u) << "a shadow may fall into view from a caster outside it";
  list.Build(scene, ~0u);
  EXPECT_EQ(list.Instances().size(), 6u);
}

TEST_F(DrawListTest, OpaqueThingsDrawSmallToLargeSoTheGroundComesLastAndMarkTheLargeSurfaces) {
  Add(MeshKind::Plane, {0, 0, 0}, {600, 1, 600});          // the ground
  Add(MeshKind::Box, {0, 0, 0}, {20, 0.2f, 30});            // a floor
  Add(MeshKind::Sphere, {0, 1, 0}, glm::vec3(0.3f));        // a head
  Add(MeshKind::Box, {1, 0.5f, 0}, glm::vec3(0.5f));        // a crate
  Add(MeshKind::Box, {2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 0.5f});  // a glass pane: drawn after
  list.Build(scene, ~0u);
  // Crate and floor share the box mesh and so one batch; head, boxes, ground and pane make 4.
  ASSERT_EQ(list.Batches().size(), 4u);
  EXPECT_EQ(list.MeshShapeAt(list.Batches()[0].mesh).kind, MeshKind::Sphere);
  EXPECT_EQ(list.MeshShapeAt(list.Batches()[1].mesh).kind, MeshKind::Box);
  EXPECT_EQ(list.MeshShapeAt(list.Batches()[2].mesh).kind, MeshKind::Plane);
  EXPECT_TRUE(list.Batches()[3].transparent);
  // Nothing is turned, so row0.x is simply the width: 0.5 for the crate, 20 for the floor.
  const DrawInstance& first = list.Instances()[list.Batches()[1].first];
  EXPECT_FLOAT_EQ(first.row0.x, 0.5f) << "the crate before the floor it stands on";

  // The large surfaces are each opaque batch's tail, so a backend can draw them first.
  const DrawBatch& boxes = list.Batches()[1];
  EXPECT_EQ(list.Batches()[0].large, 0u) << "a head is small";
  ASSERT_EQ(boxes.large, 1u) << "the floor, not the crate";
  // Small and Large each give a first instance and a count. In this batch of 2 with large = 1,
  // they split it into one instance at first and one at first + 1.
  EXPECT_EQ(boxes.Small(), std::make_pair(boxes.first, 1u));
  EXPECT_EQ(boxes.Large(), std::make_pair(boxes.first + 1, 1u));
  EXPECT_FLOAT_EQ(list.Instances()[boxes.Large().first].row0.x, 20.0f);
  EXPECT_EQ(list.Batches()[2].large, 1u);
  EXPECT_EQ(list.Batches()[3].large, 0u) << "transparent batches draw in one run";
}

}  // namespace
}  // namespace cs
