#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/graphics/Mesh.h"

namespace cs {
namespace {

struct ShapeCase {
  const char* name;
  MeshShape shape;
  glm::vec3 boundsMin, boundsMax;
  float volume;  ///< 0: open surface (the plane)
  /// Share of the volume the faceted surface may miss: coarse meshes sit inside the true solid.
  float volumeTolerance = 0.03f;
};

float Capsule(float r, float h) {
  return glm::pi<float>() * r * r * (h - 2 * r) + 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}
float RoundedBox(glm::vec3 s, float r) {
  // Inner box grown by r: the slabs on the faces, quarter cylinders on the edges, spheres at the corners.
  const glm::vec3 i = s - glm::vec3(2 * r);
  return i.x * i.y * i.z + 2 * r * (i.x * i.y + i.y * i.z + i.x * i.z) + glm::pi<float>() * r * r * (i.x + i.y + i.z) +
         4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

const ShapeCase kShapes[] = {
    {"Box", {MeshKind::Box, {3, 4, 5}}, glm::vec3(-0.5f), glm::vec3(0.5f), 1.0f},
    {"Cylinder", {MeshKind::Cylinder}, glm::vec3(-0.5f), glm::vec3(0.5f), glm::pi<float>() / 4},
    {"Sphere", {MeshKind::Sphere}, glm::vec3(-0.5f), glm::vec3(0.5f), glm::pi<float>() / 6},
    {"Cone", {MeshKind::Cone}, glm::vec3(-0.5f), glm::vec3(0.5f), glm::pi<float>() / 12},
    {"Plane", {MeshKind::Plane}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 0},
    {"RoundedBox",
     {MeshKind::RoundedBox, {1.2f, 0.8f, 0.6f}, 0.1f},
     {-0.6f, -0.4f, -0.3f},
     {0.6f, 0.4f, 0.3f},
     RoundedBox({1.2f, 0.8f, 0.6f}, 0.1f)},
    {"RoundedBoxSharp", {MeshKind::RoundedBox, {2, 1, 1}, 0.0f}, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}, 2.0f},
    // A radius past half the smallest side is clamped: the box becomes a slab with round sides.
    {"RoundedBoxClamped",
     {MeshKind::RoundedBox, {1, 1, 0.4f}, 5.0f},
     {-0.5f, -0.5f, -0.2f},
     {0.5f, 0.5f, 0.2f},
     RoundedBox({1, 1, 0.4f}, 0.2f)},
    {"Capsule",
     {MeshKind::Capsule, {0.6f, 1.8f, 0.6f}},
     {-0.3f, -0.9f, -0.3f},
     {0.3f, 0.9f, 0.3f},
     Capsule(0.3f, 1.8f)},
    // Shorter than its diameter: a sphere.
    {"CapsuleShort", {MeshKind::Capsule, {1, 0.5f, 1}}, glm::vec3(-0.5f), glm::vec3(0.5f), glm::pi<float>() / 6},
    // Few facets (the goods): still closed, wound outwards and as large as asked.
    {"SphereEightSegments", {MeshKind::Sphere, glm::vec3(1), 0, 8}, glm::vec3(-0.5f), glm::vec3(0.5f),
     glm::pi<float>() / 6, 0.4f},
    {"CylinderSixSegments", {MeshKind::Cylinder, glm::vec3(1), 0, 6}, {-0.5f, -0.5f, -0.433f}, {0.5f, 0.5f, 0.433f},
     glm::pi<float>() / 4, 0.2f},
    {"CapsuleEightSegments", {MeshKind::Capsule, {0.6f, 1.8f, 0.6f}, 0, 8}, {-0.3f, -0.9f, -0.3f}, {0.3f, 0.9f, 0.3f},
     Capsule(0.3f, 1.8f), 0.2f},
    {"RoundedBoxEightSegments", {MeshKind::RoundedBox, {1.2f, 0.8f, 0.6f}, 0.1f, 8}, {-0.6f, -0.4f, -0.3f},
     {0.6f, 0.4f, 0.3f}, RoundedBox({1.2f, 0.8f, 0.6f}, 0.1f), 0.06f},
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, GeometryIsWellFormed) {
  const ShapeCase& c = GetParam();
  const Mesh mesh = Mesh::Build(c.shape);
  ASSERT_FALSE(mesh.vertices.empty());
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);

  const glm::vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], c.boundsMin[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(hi[a], c.boundsMax[a], 1e-4f) << "axis " << a;
  }

  // Winding: every triangle faces the way its normals say and none is degenerate; the signed
  // volume (divergence theorem) then equals the solid's volume only if the surface is closed.
  double volume = 0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3;
    EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
    volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0;
  }
  if (c.volume > 0) {
    EXPECT_NEAR(volume, c.volume, c.volumeTolerance * c.volume);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, BoxAndPlaneHaveHardFaces) {
  const Mesh box = Mesh::Build({MeshKind::Box});
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
  const Mesh plane = Mesh::Build({MeshKind::Plane});
  EXPECT_EQ(plane.vertices.size(), 4u);
  EXPECT_EQ(plane.indices.size(), 6u);
  for (const MeshVertex& v : plane.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

TEST(MeshShape, KeysShareStretchingMeshesAndSeparateRealSizes) {
  const MeshShape small{MeshKind::Box, {0.2f, 0.2f, 0.2f}};
  const MeshShape tall{MeshKind::Box, {1, 3, 1}, 0.5f};
  EXPECT_EQ(small.Key(), tall.Key());
  EXPECT_NE((MeshShape{MeshKind::Box}).Key(), (MeshShape{MeshKind::Sphere}).Key());

  const MeshShape rounded{MeshKind::RoundedBox, {1, 0.5f, 1}, 0.1f};
  EXPECT_NE(rounded.Key(), (MeshShape{MeshKind::RoundedBox, {1, 0.6f, 1}, 0.1f}).Key());
  EXPECT_NE(rounded.Key(), (MeshShape{MeshKind::RoundedBox, {1, 0.5f, 1}, 0.12f}).Key());
  // Within the 0.1 mm quantum two shapes share a mesh, and build it from the same canonical shape.
  const MeshShape nearly{MeshKind::RoundedBox, {1.00002f, 0.5f, 1}, 0.1f};
  EXPECT_EQ(rounded.Key(), nearly.Key());
  EXPECT_EQ(rounded.Canonical().size, nearly.Canonical().size);
  // A radius past what the box allows is the same mesh as the largest radius.
  EXPECT_EQ((MeshShape{MeshKind::RoundedBox, {1, 0.5f, 1}, 9.0f}).Key(),
            (MeshShape{MeshKind::RoundedBox, {1, 0.5f, 1}, 0.25f}).Key());

  EXPECT_NE((MeshShape{MeshKind::Capsule, {0.5f, 1.8f, 0.5f}}).Key(),
            (MeshShape{MeshKind::Capsule, {0.5f, 1.2f, 0.5f}}).Key());
  EXPECT_EQ(MeshKeyHash{}(rounded.Key()), MeshKeyHash{}(nearly.Key()));
}

TEST(MeshShape, SegmentsMakeTheirOwnMeshOnlyOnRoundKinds) {
  const MeshShape sphere{MeshKind::Sphere};
  const MeshShape coarse{MeshKind::Sphere, glm::vec3(1), 0, 8};
  EXPECT_NE(sphere.Key(), coarse.Key());
  EXPECT_LT(Mesh::Build(coarse).indices.size(), Mesh::Build(sphere).indices.size() / 10);
  // 0 is the default count, and counts out of range are clamped to the nearest one built.
  EXPECT_EQ(sphere.Key(), (MeshShape{MeshKind::Sphere, glm::vec3(1), 0, MeshShape::kDefaultSegments}).Key());
  EXPECT_EQ((MeshShape{MeshKind::Cone, glm::vec3(1), 0, 2}).Key(),
            (MeshShape{MeshKind::Cone, glm::vec3(1), 0, MeshShape::kMinSegments}).Key());
  EXPECT_EQ((MeshShape{MeshKind::Capsule, {1, 2, 1}, 0, 999}).Key(),
            (MeshShape{MeshKind::Capsule, {1, 2, 1}, 0, MeshShape::kMaxSegments}).Key());
  // Boxes and planes have no facets to count: every box stays one mesh.
  EXPECT_EQ((MeshShape{MeshKind::Box, glm::vec3(1), 0, 8}).Key(), (MeshShape{MeshKind::Box}).Key());
  EXPECT_EQ((MeshShape{MeshKind::Plane, glm::vec3(1), 0, 8}).Key(), (MeshShape{MeshKind::Plane}).Key());
}

}  // namespace
}  // namespace cs
