#include "content/Templates.h"

#include "content/ShopEffects.h"

#include "content/CardboardLook.h"
#include "content/ShopFrontTemplates.h"
#include "core/TemplateRegistry.h"
#include "goods/GoodsKinds.h"
#include "goods/Item.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "goods/TruckBox.h"

namespace cs {

namespace {

MeshRenderer& Mesh(World& world, Node& parent, const char* name, MeshKind kind, glm::vec3 at, glm::vec3 size,
                   glm::vec4 color, glm::vec3 euler = glm::vec3(0.0f)) {
  Node& n = world.NewNode(name, &parent);
  n.SetLocalPosition(at);
  n.SetLocalEulerAngles(euler);
  auto& r = n.AddComponent<MeshRenderer>();
  r.mesh = kind;
  r.size = size;
  r.color = color;
  return r;
}

constexpr glm::vec4 kBananaYellow{0.99f, 0.84f, 0.16f, 1.0f};
constexpr glm::vec4 kBananaTip{0.36f, 0.26f, 0.12f, 1.0f};
constexpr glm::vec4 kAppleRed{0.86f, 0.13f, 0.12f, 1.0f};
constexpr glm::vec4 kLeafGreen{0.25f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec4 kMilkWhite{0.96f, 0.96f, 0.94f, 1.0f};
constexpr glm::vec4 kMilkBlue{0.18f, 0.42f, 0.88f, 1.0f};
constexpr glm::vec4 kCardboard{0.74f, 0.53f, 0.31f, 1.0f};
constexpr glm::vec4 kCardboardDark{0.62f, 0.43f, 0.24f, 1.0f};
constexpr glm::vec4 kTape{0.95f, 0.90f, 0.70f, 1.0f};

Node& BuildPiece(World& world, int kind) {
  Node& n = world.NewNode(Templates::PieceName(kind));
  n.AddComponent<Item>().myID = kind;
  switch (kind) {
    case 0:  // a bunch of three bananas lying side by side, curving up at the ends
      for (int i = 0; i < 3; ++i) {
        const float z = (static_cast<float>(i) - 1.0f) * 0.09f;
        const float yaw = (static_cast<float>(i) - 1.0f) * 12.0f;
        Mesh(world, n, "Banana", MeshKind::Capsule, {0.0f, 0.08f + 0.02f * static_cast<float>(i % 2), z},
             {0.11f, 0.44f, 0.11f}, kBananaYellow, {0.0f, yaw, 80.0f});
      }
      Mesh(world, n, "Stem", MeshKind::Box, {0.23f, 0.12f, 0.0f}, {0.06f, 0.06f, 0.2f}, kBananaTip);
      break;
    case 1:
      Mesh(world, n, "Apple", MeshKind::Sphere, {0.0f, 0.15f, 0.0f}, {0.3f, 0.28f, 0.3f}, kAppleRed);
      Mesh(world, n, "Leaf", MeshKind::Box, {0.04f, 0.31f, 0.0f}, {0.1f, 0.03f, 0.06f}, kLeafGreen, {0, 0, 20});
      break;
    default:
      Mesh(world, n, "Carton", MeshKind::Box, {0.0f, 0.13f, 0.0f}, {0.2f, 0.26f, 0.2f}, kMilkWhite);
      Mesh(world, n, "Band", MeshKind::Box, {0.0f, 0.12f, 0.0f}, {0.205f, 0.08f, 0.205f}, kMilkBlue);
      Mesh(world, n, "Cap", MeshKind::Cone, {0.0f, 0.3f, 0.0f}, {0.2f, 0.08f, 0.2f}, kMilkBlue);
      break;
  }
  return n;
}

Node& BuildBox(World& world, int kind) {
  constexpr float w = Templates::kBoxWidth, d = Templates::kBoxDepth, h = Templates::kBoxHeight;
  Node& n = world.NewNode(Templates::BoxName(kind));
  auto& box = n.AddComponent<TruckBox>();
  box.myID = kind;
  box.itemHeight = 0.35f;
  box.maxItemCount.SetValue(Templates::kBoxCapacity);
  for (int i = 0; i < 4; ++i) {
    Node& point = world.NewNode("ItemPoint" + std::to_string(i), &n);
    point.SetLocalPosition({(i % 2 == 0 ? -0.15f : 0.15f), 0.08f, (i < 2 ? -0.1f : 0.1f)});
    box.itemPoints.push_back(&point);
  }
  auto& body = Mesh(world, n, "Body", MeshKind::Box, {0.0f, h * 0.5f, 0.0f}, {w, h, d}, kCardboard);
  body.castShadow = true;
  Mesh(world, n, "Label", MeshKind::Box, {0.0f, h * 0.5f, -d * 0.5f - 0.006f}, {0.26f, 0.2f, 0.01f},
       Templates::GoodsColor(kind));

  // Lid: two flaps hinged at the front and back edges, and the tape along the seam between them.
  auto& look = n.AddComponent<CardboardLook>();
  Node& front = world.NewNode("FrontFlap", &n);
  front.SetLocalPosition({0.0f, h, -d * 0.5f});
  Mesh(world, front, "Flap", MeshKind::Box, {0.0f, 0.01f, d * 0.25f}, {w, 0.02f, d * 0.5f}, kCardboardDark);
  Node& back = world.NewNode("BackFlap", &n);
  back.SetLocalPosition({0.0f, h, d * 0.5f});
  Mesh(world, back, "Flap", MeshKind::Box, {0.0f, 0.01f, -d * 0.25f}, {w, 0.02f, d * 0.5f}, kCardboardDark);
  Node& tape = world.NewNode("Tape", &n);
  tape.SetLocalPosition({-w * 0.5f - 0.01f, h + 0.02f, 0.0f});
  Mesh(world, tape, "Strip", MeshKind::Box, {w * 0.5f + 0.01f, 0.0f, 0.0f}, {w + 0.02f, 0.015f, 0.14f}, kTape);

  auto& animator = n.AddComponent<Animator>();
  box.animator = AnimatorRef(&animator);
  look.animator = &animator;
  look.tape = &tape;
  look.frontFlap = &front;
  look.backFlap = &back;

  // The tap target is a little larger than the box, so a finger need not be exact.
  auto& hit = n.AddComponent<BoxCollider>();
  hit.center = {0.0f, h * 0.5f, 0.0f};
  hit.size = {w + 0.2f, h + 0.2f, d + 0.2f};
  return n;
}

}  // namespace

std::string Templates::PieceName(int kind) { return std::string("Piece") + static_cast<char>('A' + kind); }
std::string Templates::BoxName(int kind) { return std::string("CardboardBox") + static_cast<char>('A' + kind); }

glm::vec4 Templates::GoodsColor(int kind) {
  switch (kind) {
    case 0: return kBananaYellow;
    case 1: return kAppleRed;
    default: return kMilkBlue;
  }
}

const char* Templates::GoodsName(int kind) {
  switch (kind) {
    case 0: return "Bananas";
    case 1: return "Apples";
    default: return "Milk";
  }
}

void Templates::Register() {
  for (int kind = 0; kind < kGoodsKinds; ++kind) {
    TemplateRegistry::Register(PieceName(kind), [kind](World& w) -> Node& { return BuildPiece(w, kind); });
    TemplateRegistry::Register(BoxName(kind), [kind](World& w) -> Node& { return BuildBox(w, kind); });
  }
  ShopFrontTemplates::Register();
  ShopEffects::RegisterTemplates();
}

}  // namespace cs
