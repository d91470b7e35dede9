#include "content/ShopWalls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/SceneParts.h"
#include "content/ShopLayout.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {

using P = SceneParts;
using D = ShopLayout::Decor;
using F = ShopLayout::Front;
using G = ShopLayout::Ground;

constexpr glm::vec4 kWall{0.93f, 0.90f, 0.84f, 1};
constexpr glm::vec4 kWallTop{0.55f, 0.36f, 0.25f, 1};
constexpr glm::vec4 kPanelling{0.66f, 0.82f, 0.74f, 1};
constexpr glm::vec4 kRail{0.16f, 0.46f, 0.30f, 1};
constexpr glm::vec4 kSkirting{0.32f, 0.27f, 0.23f, 1};
constexpr glm::vec4 kPost{0.97f, 0.95f, 0.90f, 1};
constexpr glm::vec4 kFrame{0.98f, 0.98f, 0.96f, 1};
constexpr glm::vec4 kSill{0.86f, 0.86f, 0.84f, 1};
constexpr glm::vec4 kGlass{0.56f, 0.78f, 0.93f, 1};
constexpr glm::vec4 kGlint{0.86f, 0.94f, 1.0f, 1};
constexpr glm::vec4 kPlinth{0.38f, 0.35f, 0.32f, 1};
constexpr glm::vec4 kYardPlinth{0.70f, 0.68f, 0.64f, 1};
constexpr glm::vec4 kDoorFrame{0.30f, 0.32f, 0.36f, 1};
constexpr glm::vec4 kSteel{0.78f, 0.80f, 0.84f, 1};
constexpr glm::vec4 kAwningRed{0.88f, 0.24f, 0.22f, 1};
constexpr glm::vec4 kAwningWhite{0.98f, 0.97f, 0.94f, 1};
constexpr glm::vec4 kSignBoard{0.98f, 0.97f, 0.92f, 1};
constexpr glm::vec4 kMat{0.26f, 0.28f, 0.32f, 1};

/// The inside and the shop part of the side walls (z between the inner faces of the front wall
/// and the wall to the back yard).
constexpr float kInsideZ0 = G::kFrontWallZ + G::kWallThickness * 0.5f;
constexpr float kInsideZ1 = -2.0f - G::kWallThickness * 0.5f;
constexpr float kInsideLength = kInsideZ1 - kInsideZ0;
constexpr float kInsideMidZ = (kInsideZ0 + kInsideZ1) * 0.5f;
constexpr float kRaisedThickness = D::kShopWallThickness;
constexpr float kFace = kRaisedThickness * 0.5f;

/// A window on the inner face of a side wall: the frame behind the glass, the glass with a glint
/// in each pane, the mullion and the transom over it, the sill under it.
void Window(World& world, Node& parent, float side, float z) {
  Node& n = world.NewNode("Window", &parent);
  // x: the wall's inner face; +x of the window's node points into the shop.
  n.SetLocalPosition({side * (10.0f - kFace), (D::kWindowBottom + D::kWindowTop) * 0.5f, z});
  n.SetLocalEulerAngles({0, side > 0 ? 180.0f : 0.0f, 0});
  const float h = D::kWindowTop - D::kWindowBottom;
  const float w = D::kWindowWidth;
  P::Mesh(world, n, "Frame", MeshKind::Box, {0.02f, 0, 0}, {0.04f, h + 0.14f, w + 0.14f}, kFrame);
  P::Mesh(world, n, "Glass", MeshKind::Box, {0.035f, 0, 0}, {0.04f, h, w}, kGlass);
  for (const float pane : {-0.25f, 0.25f}) {
    MeshRenderer& glint =
        P::Mesh(world, n, "Glint", MeshKind::Box, {0.056f, h * 0.12f, pane * w - 0.12f}, {0.01f, h * 0.55f, 0.07f}, kGlint);
    glint.GetNode().SetLocalEulerAngles({38.0f, 0, 0});
  }
  P::Mesh(world, n, "Mullion", MeshKind::Box, {0.06f, 0, 0}, {0.03f, h, 0.07f}, kFrame);
  P::Mesh(world, n, "Transom", MeshKind::Box, {0.06f, h * 0.18f, 0}, {0.03f, 0.05f, w}, kFrame);
  P::Mesh(world, n, "Sill", MeshKind::Box, {0.07f, -h * 0.5f - 0.06f, 0}, {0.14f, 0.05f, w + 0.26f}, kSill);
}

/// A side wall raised over the yard's low wall along the shop, with its inside dressed.
void SideWall(World& world, Node& parent, float side) {
  Node& n = world.NewNode(side < 0 ? "ShopWallWestRaised" : "ShopWallEastRaised", &parent);
  const float x = side * 10.0f;
  const float length = -2.0f - G::kFrontWallZ + kRaisedThickness;
  P::Mesh(world, n, "Wall", MeshKind::Box, {x, D::kShopWallHeight * 0.5f, (G::kFrontWallZ - 2.0f) * 0.5f},
          {kRaisedThickness, D::kShopWallHeight, length}, kWall);
  P::Mesh(world, n, "Top", MeshKind::Box, {x, D::kShopWallHeight, (G::kFrontWallZ - 2.0f) * 0.5f},
          {kRaisedThickness + 0.04f, 0.06f, length + 0.04f}, kWallTop);
  const float in = -side;  // towards the shop
  P::Mesh(world, n, "Panelling", MeshKind::Box, {x + in * (kFace + 0.01f), D::kRailHeight * 0.5f, kInsideMidZ},
          {0.02f, D::kRailHeight, kInsideLength}, kPanelling);
  P::Mesh(world, n, "Rail", MeshKind::Box, {x + in * (kFace + 0.03f), D::kRailHeight + 0.04f, kInsideMidZ},
          {0.05f, 0.08f, kInsideLength}, kRail);
  P::Mesh(world, n, "Skirting", MeshKind::Box, {x + in * (kFace + 0.03f), 0.07f, kInsideMidZ}, {0.05f, 0.14f, kInsideLength},
          kSkirting);
  for (const float z : D::kWindowZ) Window(world, n, side, z);
  // Posts where the raised wall meets the low front wall and the wall to the back yard.
  for (const float z : {G::kFrontWallZ, -2.0f}) {
    P::Mesh(world, n, "Post", MeshKind::Box, {x, (D::kShopWallHeight + 0.1f) * 0.5f, z},
            {kRaisedThickness + 0.14f, D::kShopWallHeight + 0.1f, 0.5f}, kPost);
  }
}

/// The wall to the back yard seen from the shop: panelling and skirting on its south face, on
/// both sides of the doorway.
void YardWallFace(World& world, Node& parent) {
  Node& n = world.NewNode("YardWallFace", &parent);
  constexpr float kHeight = 0.9f;
  const float face = -2.0f - G::kWallThickness * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    const float x0 = side * 1.45f, x1 = side * (10.0f - kFace);
    const float cx = (x0 + x1) * 0.5f, len = std::abs(x1 - x0);
    P::Mesh(world, n, "Panelling", MeshKind::Box, {cx, (kHeight - 0.06f) * 0.5f, face - 0.01f}, {len, kHeight - 0.06f, 0.02f},
            kPanelling);
    P::Mesh(world, n, "Skirting", MeshKind::Box, {cx, 0.07f, face - 0.03f}, {len, 0.14f, 0.05f}, kSkirting);
  }
}

/// The back yard's low side walls: a plinth along their inner faces, from the shop's corner posts
/// to the fence.
void YardWalls(World& world, Node& parent) {
  Node& n = world.NewNode("YardWallPlinths", &parent);
  constexpr float kZ0 = -2.0f + 0.25f, kZ1 = 11.8f - G::kWallThickness * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    P::Mesh(world, n, "Plinth", MeshKind::Box, {side * (10.0f - G::kWallThickness * 0.5f - 0.02f), 0.14f, (kZ0 + kZ1) * 0.5f},
            {0.04f, 0.28f, kZ1 - kZ0}, kYardPlinth);
  }
}

/// The front wall's outer face (what the camera sees of it from the pavement): a plinth and a
/// band of the shop's green under the cap, on both sides of the door.
void FrontWallFace(World& world, Node& parent) {
  Node& n = world.NewNode("FrontWallFace", &parent);
  const float face = G::kFrontWallZ - G::kWallThickness * 0.5f;
  const float doorWest = F::kDoor.x - F::kDoorWidth * 0.5f;
  const float doorEast = F::kDoor.x + F::kDoorWidth * 0.5f;
  const float ends[2][2] = {{-10.0f - G::kWallThickness * 0.5f, doorWest}, {doorEast, 10.0f + G::kWallThickness * 0.5f}};
  for (const auto& e : ends) {
    const float cx = (e[0] + e[1]) * 0.5f, len = e[1] - e[0];
    P::Mesh(world, n, "Plinth", MeshKind::Box, {cx, 0.1f, face - 0.02f}, {len, 0.2f, 0.04f}, kPlinth);
    P::Mesh(world, n, "Band", MeshKind::Box, {cx, 0.98f, face - 0.015f}, {len, 0.14f, 0.03f}, kRail);
  }
}

/// The sign on the fascia: the shop's name between two goods pictures, facing the street (and
/// the camera, which looks north).
void Sign(World& world, Node& parent, glm::vec3 at, float width) {
  MeshRenderer& board =
      P::Mesh(world, parent, "SignBoard", MeshKind::RoundedBox, at, {width, 0.46f, 0.04f}, kSignBoard);
  board.cornerRadius = 0.08f;
  Node& n = world.NewNode("SignText", &parent);
  n.SetLocalPosition(at + glm::vec3(0, 0, -0.03f));
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  const glm::vec2 size{width * 100.0f, 46.0f};
  n.AddComponent<RectTransform>().sizeDelta = size;
  P::Label(world, n, "Name", "CORNER SHOP", 36, kRail);
  for (int i = 0; i < 2; ++i) {
    Image& icon = P::Panel(world, n, i == 0 ? "IconWest" : "IconEast", {i == 0 ? 0.0f : 1.0f, 0.5f},
                           {i == 0 ? 0.0f : 1.0f, 0.5f}, {i == 0 ? 12.0f : -12.0f, 0}, {38, 38}, glm::vec4(1.0f),
                           i == 0 ? "GoodsB" : "GoodsA");
    icon.raycastTarget = false;
  }
}

/// The entrance: the door's frame, the pockets beside it that the panels slide into, the fascia
/// over it with the sign, the striped awning, the panels' frames and handles, the mats.
void Entrance(World& world, Node& parent, Node* door) {
  Node& n = world.NewNode("EntrancePortal", &parent);
  const float z = G::kFrontWallZ;
  const float doorWest = F::kDoor.x - F::kDoorWidth * 0.5f;
  const float doorEast = F::kDoor.x + F::kDoorWidth * 0.5f;
  const float west = std::max(-10.0f - kFace, doorWest - D::kPortalSide);
  const float east = doorEast + D::kPortalSide;
  constexpr float kDoorTop = 2.2f, kLintelTop = 2.4f, kDepth = kRaisedThickness;
  // Pockets above the low wall on both sides, up to the lintel.
  for (const auto& [x0, x1] : {std::pair{west, doorWest}, std::pair{doorEast, east}}) {
    P::Mesh(world, n, "Pocket", MeshKind::Box, {(x0 + x1) * 0.5f, (1.2f + kDoorTop) * 0.5f, z},
            {x1 - x0, kDoorTop - 1.2f, kDepth}, kWall);
  }
  // The frame: two jambs up to the lintel (the shop front's own), and the fascia above.
  for (const float x : {doorWest - 0.06f, doorEast + 0.06f}) {
    P::Mesh(world, n, "Jamb", MeshKind::Box, {x, kLintelTop * 0.5f, z}, {0.12f, kLintelTop, kDepth + 0.04f}, kDoorFrame);
  }
  const float mid = (west + east) * 0.5f, width = east - west;
  P::Mesh(world, n, "Fascia", MeshKind::Box, {mid, (kLintelTop + D::kPortalTop) * 0.5f, z},
          {width, D::kPortalTop - kLintelTop, kDepth + 0.06f}, kRail);
  P::Mesh(world, n, "FasciaTop", MeshKind::Box, {mid, D::kPortalTop, z}, {width + 0.04f, 0.06f, kDepth + 0.1f}, kWallTop);
  Sign(world, n, {mid, (kLintelTop + D::kPortalTop) * 0.5f + 0.02f, z - kDepth * 0.5f - 0.05f}, width - 0.5f);

  // The awning over the door: stripes sloping down and out from under the fascia.
  constexpr int kStripes = 10;
  constexpr float kStripe = 0.3f, kReach = 0.8f, kSlope = -24.0f;
  const float awningZ = z - kDepth * 0.5f - 0.06f - kReach * 0.45f;
  for (int i = 0; i < kStripes; ++i) {
    const float x = F::kDoor.x + (static_cast<float>(i) - (kStripes - 1) * 0.5f) * kStripe;
    MeshRenderer& s = P::Mesh(world, n, "Awning", MeshKind::Box, {x, kLintelTop - 0.14f, awningZ},
                              {kStripe + 0.005f, 0.04f, kReach}, i % 2 == 0 ? kAwningRed : kAwningWhite);
    s.GetNode().SetLocalEulerAngles({kSlope, 0, 0});
  }
  P::Mesh(world, n, "Valance", MeshKind::Box, {F::kDoor.x, kLintelTop - 0.36f, z - kDepth * 0.5f - 0.06f - kReach * 0.9f},
          {kStripes * kStripe, 0.12f, 0.03f}, kAwningRed);

  P::Mesh(world, n, "MatInside", MeshKind::Box, {F::kDoor.x, 0.012f, z + 0.9f}, {F::kDoorWidth - 0.2f, 0.02f, 1.1f}, kMat);
  P::Mesh(world, n, "MatOutside", MeshKind::Box, {F::kDoor.x, 0.012f, z - 1.0f}, {F::kDoorWidth - 0.2f, 0.02f, 1.1f}, kMat);

  if (door == nullptr) return;
  // The sliding panels' frames and handles (children of the panels, so they slide with them).
  const float half = F::kDoorWidth * 0.25f;
  for (const char* name : {"PanelWest", "PanelEast"}) {
    Node* panel = door->Find(name);
    if (panel == nullptr) continue;
    const float toMiddle = name[5] == 'W' ? 1.0f : -1.0f;
    const float pw = half * 2.0f - 0.04f;
    for (const float sx : {-1.0f, 1.0f}) {
      P::Mesh(world, *panel, "Stile", MeshKind::Box, {sx * (pw * 0.5f - 0.03f), 1.1f, 0}, {0.06f, 2.2f, 0.09f}, kDoorFrame);
    }
    P::Mesh(world, *panel, "TopRail", MeshKind::Box, {0, 2.17f, 0}, {pw, 0.06f, 0.09f}, kDoorFrame);
    P::Mesh(world, *panel, "BottomRail", MeshKind::Box, {0, 0.09f, 0}, {pw, 0.18f, 0.09f}, kDoorFrame);
    for (const float face : {-1.0f, 1.0f}) {
      P::Mesh(world, *panel, "Handle", MeshKind::Box, {toMiddle * (pw * 0.5f - 0.16f), 1.05f, face * 0.07f},
              {0.04f, 0.55f, 0.03f}, kSteel);
    }
  }
}

}  // namespace

void ShopWalls::Build(World& world, Node& root, Node* entrance) {
  Node& walls = world.NewNode("WallDressing", &root);
  SideWall(world, walls, -1.0f);
  SideWall(world, walls, 1.0f);
  YardWallFace(world, walls);
  YardWalls(world, walls);
  FrontWallFace(world, walls);
  Entrance(world, walls, entrance);
}

}  // namespace cs
