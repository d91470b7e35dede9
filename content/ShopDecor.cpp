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
constexpr glm::vec4 kTileDark{0.88f, 0.84f, 0.76f, 1};
constexpr glm::vec4 kJoint{0.56f, 0.56f, 0.55f, 1};
constexpr glm::vec4 kFrameWhite{0.98f, 0.98f, 0.96f, 1};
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
constexpr glm::vec4 kBadge{0.90f, 0.20f, 0.18f, 1};
constexpr glm::vec4 kBasket{0.86f, 0.20f, 0.18f, 1};
constexpr glm::vec4 kBasketRim{0.95f, 0.36f, 0.30f, 1};
constexpr glm::vec4 kBasketInside{0.42f, 0.08f, 0.07f, 1};
constexpr glm::vec4 kHandle{0.14f, 0.14f, 0.16f, 1};
/// A poster's sheet per goods kind, in a colour its picture stands out on.
constexpr glm::vec4 kPosterColours[kGoodsKinds] = {{0.20f, 0.55f, 0.85f, 1}, {0.98f, 0.80f, 0.22f, 1}, {0.36f, 0.68f, 0.36f, 1}};

/// The shop's floor as a checkerboard of square cells, every other one a shade lighter with a
/// joint around it. Each spot of floor is drawn once: the dark cells reach the joint's width
/// into their light neighbours (the joint is dark cell showing), and a light tile on the floor's
/// outer edge runs up to that edge, so there is no slab under the tiles and no gap in the floor.
void Tiles(World& world, Node& root) {
  Node& tiles = world.NewNode("FloorTiles", &root);
  constexpr float kJointWidth = 0.03f;
  constexpr float kX0 = -10.0f, kX1 = 10.0f;
  int row = 0;
  for (float z = D::kShopFloorZ0; z < D::kShopFloorZ1 - 0.01f; z += D::kTile, ++row) {
    int col = 0;
    for (float x = kX0; x < kX1 - 0.01f; x += D::kTile, ++col) {
      const glm::vec2 lo{x, z}, hi{x + D::kTile, z + D::kTile};
      const glm::vec2 floorLo{kX0, D::kShopFloorZ0}, floorHi{kX1, D::kShopFloorZ1};
      if ((col + row) % 2 == 1) {
        const glm::vec2 a = glm::max(lo - kJointWidth, floorLo), b = glm::min(hi + kJointWidth, floorHi);
        P::Mesh(world, tiles, "Floor", MeshKind::Box, {(a.x + b.x) * 0.5f, -0.045f, (a.y + b.y) * 0.5f},
                {b.x - a.x, 0.1f, b.y - a.y}, kTileDark);
      } else {
        // Inset by the joint inside the floor, flush with it at the floor's edge.
        const glm::vec2 a{lo.x > floorLo.x ? lo.x + kJointWidth : lo.x, lo.y > floorLo.y ? lo.y + kJointWidth : lo.y};
        const glm::vec2 b{hi.x < floorHi.x ? hi.x - kJointWidth : hi.x, hi.y < floorHi.y ? hi.y - kJointWidth : hi.y};
        P::Mesh(world, tiles, "Tile", MeshKind::Box, {(a.x + b.x) * 0.5f, -0.042f, (a.y + b.y) * 0.5f},
                {b.x - a.x, 0.106f, b.y - a.y}, kTileLight);
      }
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

void Plant(World& world, Node& root, const glm::vec3& at) {
  Node& n = world.NewNode("Plant", &root);
  n.SetLocalPosition(at);
  // Chunky facets: a plant is a prop, not worth a thousand triangles a sphere.
  MeshRenderer& pot = P::Mesh(world, n, "Pot", MeshKind::Cylinder, {0, 0.25f, 0}, {0.55f, 0.5f, 0.55f}, kPot, true);
  pot.shadowRadius = 0.35f;
  pot.segments = 12;
  P::Mesh(world, n, "Soil", MeshKind::Cylinder, {0, 0.5f, 0}, {0.48f, 0.02f, 0.48f}, kSoil).segments = 12;
  P::Mesh(world, n, "Bush", MeshKind::Sphere, {0, 0.85f, 0}, {0.8f, 0.7f, 0.8f}, kLeaves).segments = 12;
  P::Mesh(world, n, "Crown", MeshKind::Sphere, {0.08f, 1.2f, -0.05f}, {0.5f, 0.5f, 0.5f}, kLeavesLight).segments = 12;
}

/// The goods picture of `kind` drawn in the node's XY plane, facing -z (the camera's side), a
/// board's front at z = `front`.
void GoodsPicture(World& world, Node& n, int kind, float front) {
  switch (kind) {
    case 0: {
      for (int i = 0; i < 3; ++i) {
        MeshRenderer& b = P::Mesh(world, n, "Banana", MeshKind::Capsule, {-0.1f + 0.1f * static_cast<float>(i), 0.04f, front},
                                  {0.1f, 0.42f, 0.06f}, kBanana);
        b.segments = 8;
        b.GetNode().SetLocalEulerAngles({0, 0, 60.0f + 10.0f * static_cast<float>(i)});
      }
      break;
    }
    case 1:
      P::Mesh(world, n, "Apple", MeshKind::Sphere, {0, 0.02f, front}, {0.34f, 0.32f, 0.06f}, kApple).segments = 8;
      P::Mesh(world, n, "Leaf", MeshKind::Sphere, {0.06f, 0.2f, front}, {0.12f, 0.06f, 0.04f}, kLeaves).segments = 8;
      break;
    default:
      P::Mesh(world, n, "Carton", MeshKind::Box, {0, 0.02f, front}, {0.24f, 0.36f, 0.06f}, kMilk);
      P::Mesh(world, n, "Label", MeshKind::Box, {0, 0.0f, front - 0.02f}, {0.25f, 0.12f, 0.04f}, kMilkBlue);
      P::Mesh(world, n, "Top", MeshKind::Cone, {0, 0.25f, front}, {0.24f, 0.12f, 0.06f}, kMilk).segments = 8;
      break;
  }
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
  GoodsPicture(world, n, kind, -0.06f);
}

/// A poster on a side wall's inner face (`at` on the wall's line, x = ±10): a framed sheet in
/// a goods kind's colour with its picture, a price badge and a band of "lettering" under it.
void Poster(World& world, Node& root, glm::vec2 at, int kind) {
  Node& n = world.NewNode("Poster", &root);
  const float side = at.x < 0.0f ? -1.0f : 1.0f;
  n.SetLocalPosition({at.x - side * (D::kShopWallThickness * 0.5f + 0.015f), D::kPosterHeight, at.y});
  // The poster is drawn facing its local -z; turned so that faces into the shop.
  n.SetLocalEulerAngles({0, side < 0 ? -90.0f : 90.0f, 0});
  P::Mesh(world, n, "Frame", MeshKind::Box, {0, 0, 0}, {0.86f, 1.06f, 0.03f}, kFrameWhite);
  P::Mesh(world, n, "Sheet", MeshKind::Box, {0, 0, -0.02f}, {0.76f, 0.96f, 0.02f}, kPosterColours[kind]);
  P::Mesh(world, n, "Band", MeshKind::Box, {0, -0.32f, -0.03f}, {0.76f, 0.24f, 0.02f}, kBoard);
  for (int i = 0; i < 2; ++i) {
    P::Mesh(world, n, "Lettering", MeshKind::Box, {i == 0 ? 0.0f : -0.08f, -0.28f - 0.08f * static_cast<float>(i), -0.045f},
            {i == 0 ? 0.52f : 0.36f, 0.045f, 0.01f}, kString);
  }
  Node& picture = world.NewNode("Picture", &n);
  picture.SetLocalPosition({-0.04f, 0.1f, 0});
  picture.SetLocalScale(glm::vec3(1.3f));
  GoodsPicture(world, picture, kind, -0.05f);
  MeshRenderer& badge = P::Mesh(world, n, "Badge", MeshKind::Cylinder, {0.22f, 0.3f, -0.05f}, {0.28f, 0.02f, 0.28f}, kBadge);
  badge.segments = 8;
  badge.GetNode().SetLocalEulerAngles({90.0f, 0, 0});
  P::Mesh(world, n, "BadgeMark", MeshKind::Box, {0.22f, 0.3f, -0.065f}, {0.14f, 0.045f, 0.01f}, kBoard);
}

/// A stack of shopping baskets, nested a little into each other; the top one with its handle.
void Baskets(World& world, Node& root, glm::vec3 at) {
  Node& n = world.NewNode("Baskets", &root);
  n.SetLocalPosition(at);
  n.SetLocalEulerAngles({0, 8.0f, 0});
  constexpr int kCount = 3;
  constexpr float kHeight = 0.26f, kNest = 0.1f;
  for (int i = 0; i < kCount; ++i) {
    const float bottom = static_cast<float>(i) * kNest;
    MeshRenderer& body = P::Mesh(world, n, "Basket", MeshKind::Box, {0, bottom + kHeight * 0.5f, 0}, {0.5f, kHeight, 0.36f}, kBasket,
                                 i == 0);
    if (i == 0) body.shadowRadius = 0.32f;
    P::Mesh(world, n, "Rim", MeshKind::Box, {0, bottom + kHeight - 0.015f, 0}, {0.53f, 0.03f, 0.39f}, kBasketRim);
  }
  const float top = static_cast<float>(kCount - 1) * kNest + kHeight;
  P::Mesh(world, n, "Inside", MeshKind::Box, {0, top + 0.001f, 0}, {0.44f, 0.004f, 0.3f}, kBasketInside);
  for (const float x : {-0.12f, 0.12f}) {
    P::Mesh(world, n, "HandleUpright", MeshKind::Box, {x, top + 0.06f, 0}, {0.025f, 0.12f, 0.025f}, kHandle);
  }
  P::Mesh(world, n, "Handle", MeshKind::Box, {0, top + 0.12f, 0}, {0.27f, 0.03f, 0.04f}, kHandle);
}

}  // namespace

void ShopDecor::Build(World& world, Node& root, const std::array<Node*, kGoodsKinds>& shelves) {
  Tiles(world, root);
  YardJoints(world, root);
  for (const glm::vec3& at : D::kPlants) Plant(world, root, at);
  int kind = 0;
  for (const glm::vec2& at : D::kPosters) Poster(world, root, at, kind++ % kGoodsKinds);
  Baskets(world, root, D::kBaskets);
  for (int k = 0; k < kGoodsKinds; ++k) {
    if (shelves[static_cast<std::size_t>(k)] != nullptr) Sign(world, *shelves[static_cast<std::size_t>(k)], k);
  }
}

}  // namespace cs
