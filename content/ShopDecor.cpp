#include "content/ShopDecor.h"

#include <string>

#include "content/SceneParts.h"
#include "content/ShopLayout.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

using P = SceneParts;
using D = ShopLayout::Decor;

constexpr glm::vec4 kTileLight{0.94f, 0.91f, 0.84f, 1};
constexpr glm::vec4 kJoint{0.56f, 0.56f, 0.55f, 1};
constexpr glm::vec4 kGlass{0.62f, 0.82f, 0.95f, 1};
constexpr glm::vec4 kFrame{0.98f, 0.98f, 0.96f, 1};
constexpr glm::vec4 kPot{0.78f, 0.40f, 0.24f, 1};
constexpr glm::vec4 kSoil{0.30f, 0.20f, 0.12f, 1};
constexpr glm::vec4 kLeaves{0.24f, 0.60f, 0.26f, 1};
constexpr glm::vec4 kLeavesLight{0.36f, 0.72f, 0.30f, 1};
constexpr glm::vec4 kBoard{0.98f, 0.97f, 0.92f, 1};
constexpr glm::vec4 kBoardEdge{0.16f, 0.46f, 0.30f, 1};
constexpr glm::vec4 kString{0.30f, 0.30f, 0.32f, 1};
constexpr glm::vec4 kBanana{0.99f, 0.84f, 0.16f, 1};
constexpr glm::vec4 kApple{0.86f, 0.13f, 0.12f, 1};
constexpr glm::vec4 kMilk{0.96f, 0.96f, 0.94f, 1};
constexpr glm::vec4 kMilkBlue{0.18f, 0.42f, 0.88f, 1};

/// Every other tile a shade lighter than the floor under it: a checkerboard from few meshes.
void Tiles(World& world, Node& root) {
  Node& tiles = world.NewNode("FloorTiles", &root);
  int row = 0;
  for (float z = D::kShopFloorZ0; z < D::kShopFloorZ1 - 0.01f; z += D::kTile, ++row) {
    for (int col = row % 2; col * D::kTile < 20.0f - 0.01f; col += 2) {
      const float x = -10.0f + (static_cast<float>(col) + 0.5f) * D::kTile;
      P::Mesh(world, tiles, "Tile", MeshKind::Box, {x, 0.006f, z + D::kTile * 0.5f}, {D::kTile - 0.06f, 0.01f, D::kTile - 0.06f},
              kTileLight);
    }
  }
}

void YardJoints(World& world, Node& root) {
  Node& joints = world.NewNode("YardJoints", &root);
  for (float x = -10.0f + D::kYardJoint; x < 10.0f; x += D::kYardJoint) {
    P::Mesh(world, joints, "JointNS", MeshKind::Box, {x, 0.004f, (D::kYardZ0 + D::kYardZ1) * 0.5f},
            {0.05f, 0.01f, D::kYardZ1 - D::kYardZ0}, kJoint);
  }
  for (float z = D::kYardZ0 + D::kYardJoint; z < D::kYardZ1; z += D::kYardJoint) {
    P::Mesh(world, joints, "JointEW", MeshKind::Box, {0, 0.004f, z}, {20.0f, 0.01f, 0.05f}, kJoint);
  }
}

/// A window on the inner face of each side wall: a white frame around the glass and its bar.
void Windows(World& world, Node& root) {
  Node& windows = world.NewNode("Windows", &root);
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * (10.0f - 0.17f);
    for (const float z : D::kWindowZ) {
      P::Mesh(world, windows, "Frame", MeshKind::Box, {x, 0.7f, z}, {0.04f, 0.62f, D::kWindowWidth + 0.12f}, kFrame);
      P::Mesh(world, windows, "Glass", MeshKind::Box, {x - side * 0.01f, 0.7f, z}, {0.04f, 0.5f, D::kWindowWidth}, kGlass);
      P::Mesh(world, windows, "Bar", MeshKind::Box, {x - side * 0.02f, 0.7f, z}, {0.04f, 0.5f, 0.06f}, kFrame);
    }
  }
}

void Plant(World& world, Node& root, const glm::vec3& at) {
  Node& n = world.NewNode("Plant", &root);
  n.SetLocalPosition(at);
  P::Mesh(world, n, "Pot", MeshKind::Cylinder, {0, 0.25f, 0}, {0.55f, 0.5f, 0.55f}, kPot, true).shadowRadius = 0.35f;
  P::Mesh(world, n, "Soil", MeshKind::Cylinder, {0, 0.5f, 0}, {0.48f, 0.02f, 0.48f}, kSoil);
  P::Mesh(world, n, "Bush", MeshKind::Sphere, {0, 0.85f, 0}, {0.8f, 0.7f, 0.8f}, kLeaves);
  P::Mesh(world, n, "Crown", MeshKind::Sphere, {0.08f, 1.2f, -0.05f}, {0.5f, 0.5f, 0.5f}, kLeavesLight);
}

/// The sign at a shelf: a board on two strings with the kind's goods drawn on it.
void Sign(World& world, Node& shelf, int kind) {
  Node& n = world.NewNode("GoodsSign", &shelf);
  n.SetLocalPosition(D::kSignAt);
  n.SetLocalScale(glm::vec3(D::kSignScale));
  P::Mesh(world, n, "Board", MeshKind::RoundedBox, {0, 0, 0}, {1.2f, 0.6f, 0.08f}, kBoard).cornerRadius = 0.06f;
  P::Mesh(world, n, "Edge", MeshKind::Box, {0, -0.27f, 0}, {1.22f, 0.08f, 0.1f}, kBoardEdge);
  P::Mesh(world, n, "StringW", MeshKind::Box, {-0.45f, 0.6f, 0}, {0.02f, 0.6f, 0.02f}, kString);
  P::Mesh(world, n, "StringE", MeshKind::Box, {0.45f, 0.6f, 0}, {0.02f, 0.6f, 0.02f}, kString);
  // The icon faces -z, the side the camera looks from.
  const float front = -0.06f;
  switch (kind) {
    case 0: {
      for (int i = 0; i < 3; ++i) {
        MeshRenderer& b = P::Mesh(world, n, "Banana", MeshKind::Capsule, {-0.1f + 0.1f * static_cast<float>(i), 0.04f, front},
                                  {0.1f, 0.42f, 0.06f}, kBanana);
        b.GetNode().SetLocalEulerAngles({0, 0, 60.0f + 10.0f * static_cast<float>(i)});
      }
      break;
    }
    case 1:
      P::Mesh(world, n, "Apple", MeshKind::Sphere, {0, 0.02f, front}, {0.34f, 0.32f, 0.06f}, kApple);
      P::Mesh(world, n, "Leaf", MeshKind::Sphere, {0.06f, 0.2f, front}, {0.12f, 0.06f, 0.04f}, kLeaves);
      break;
    default:
      P::Mesh(world, n, "Carton", MeshKind::Box, {0, 0.02f, front}, {0.24f, 0.36f, 0.06f}, kMilk);
      P::Mesh(world, n, "Label", MeshKind::Box, {0, 0.0f, front - 0.02f}, {0.25f, 0.12f, 0.04f}, kMilkBlue);
      P::Mesh(world, n, "Top", MeshKind::Cone, {0, 0.25f, front}, {0.24f, 0.12f, 0.06f}, kMilk);
      break;
  }
}

}  // namespace

void ShopDecor::Build(World& world, Node& root, const std::array<Node*, kGoodsKinds>& shelves) {
  Tiles(world, root);
  YardJoints(world, root);
  Windows(world, root);
  for (const glm::vec3& at : D::kPlants) Plant(world, root, at);
  for (int k = 0; k < kGoodsKinds; ++k) {
    if (shelves[static_cast<std::size_t>(k)] != nullptr) Sign(world, *shelves[static_cast<std::size_t>(k)], k);
  }
}

}  // namespace cs
