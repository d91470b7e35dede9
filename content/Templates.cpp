#include "content/Templates.h"

#include <glm/gtx/quaternion.hpp>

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
constexpr glm::vec4 kBananaStem{0.45f, 0.42f, 0.16f, 1.0f};
constexpr glm::vec4 kAppleRed{0.86f, 0.13f, 0.12f, 1.0f};
constexpr glm::vec4 kLeafGreen{0.25f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec4 kMilkWhite{0.96f, 0.96f, 0.94f, 1.0f};
constexpr glm::vec4 kMilkBlue{0.18f, 0.42f, 0.88f, 1.0f};
constexpr glm::vec4 kCardboard{0.74f, 0.53f, 0.31f, 1.0f};
constexpr glm::vec4 kCardboardDark{0.62f, 0.43f, 0.24f, 1.0f};
constexpr glm::vec4 kTape{0.95f, 0.90f, 0.70f, 1.0f};

// Goods are small and many: their round parts get few facets, and every piece of a kind shares
// its meshes with the others (same shapes, same sizes).
constexpr int kPieceSegments = 8;

MeshRenderer& RoundPart(World& world, Node& parent, const char* name, MeshKind kind, glm::vec3 at, glm::vec3 size,
                        glm::vec4 color, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  MeshRenderer& r = Mesh(world, parent, name, kind, at, size, color);
  r.segments = kPieceSegments;
  r.GetNode().SetLocalRotation(rotation);
  return r;
}

// A capsule from `a` to `b` (its round ends centred there), `thickness` across.
void Segment(World& world, Node& parent, const char* name, glm::vec3 a, glm::vec3 b, float thickness, glm::vec4 color) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  RoundPart(world, parent, name, MeshKind::Capsule, 0.5f * (a + b), {thickness, length + thickness, thickness}, color,
            glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), d / length));
}

// One banana: a smile lying along x — a straight middle and both ends bent up — seen from the
// front as the shape everyone knows. `at` is the middle of its underside.
void Banana(World& world, Node& parent, glm::vec3 at) {
  constexpr float kThickness = 0.09f, kMiddle = 0.06f;
  constexpr glm::vec3 kEnd{0.075f, 0.065f, 0.0f};  // from the middle's end to the tip
  const glm::vec3 centre = at + glm::vec3(0.0f, 0.5f * kThickness, 0.0f);
  const glm::vec3 left = centre - glm::vec3(kMiddle, 0, 0), right = centre + glm::vec3(kMiddle, 0, 0);
  Segment(world, parent, "Banana", left, right, kThickness, kBananaYellow);
  Segment(world, parent, "Banana", left, left + glm::vec3(-kEnd.x, kEnd.y, 0), kThickness, kBananaYellow);
  Segment(world, parent, "Banana", right, right + kEnd, kThickness, kBananaYellow);
}

Node& BuildPiece(World& world, int kind) {
  Node& n = world.NewNode(Templates::PieceName(kind));
  auto& item = n.AddComponent<Item>();
  item.myID = kind;
  // The meshes hang under one child, so the piece can squash as it lands without its own scale
  // (which the moves and pools own) changing.
  Node& look = world.NewNode("Look", &n);
  item.look = &look;
  switch (kind) {
    case 0:  // a hand of three bananas, each row a little higher than the one in front, on a stem
      Banana(world, look, {0.0f, 0.0f, -0.07f});
      Banana(world, look, {0.0f, 0.06f, 0.0f});
      Banana(world, look, {0.0f, 0.12f, 0.07f});
      Mesh(world, look, "Stem", MeshKind::Box, {-0.155f, 0.22f, 0.02f}, {0.05f, 0.1f, 0.16f}, kBananaStem, {0, 0, 30});
      break;
    case 1:  // a round red apple with a stalk and a leaf
      RoundPart(world, look, "Apple", MeshKind::Sphere, {0.0f, 0.135f, 0.0f}, {0.29f, 0.27f, 0.29f}, kAppleRed);
      Mesh(world, look, "Stalk", MeshKind::Box, {0.0f, 0.28f, 0.0f}, {0.025f, 0.07f, 0.025f}, kBananaTip);
      Mesh(world, look, "Leaf", MeshKind::Box, {0.055f, 0.28f, 0.0f}, {0.09f, 0.02f, 0.05f}, kLeafGreen, {0, 0, 25});
      break;
    default:  // a tall white milk carton: a gable top with a blue cap, a blue band round it
      Mesh(world, look, "Carton", MeshKind::Box, {0.0f, 0.1f, 0.0f}, {0.18f, 0.2f, 0.18f}, kMilkWhite);
      Mesh(world, look, "Band", MeshKind::Box, {0.0f, 0.1f, 0.0f}, {0.186f, 0.08f, 0.186f}, kMilkBlue);
      Mesh(world, look, "Gable", MeshKind::Box, {0.0f, 0.2f, 0.0f}, {0.18f, 0.127f, 0.127f}, kMilkWhite, {45, 0, 0});
      RoundPart(world, look, "Cap", MeshKind::Cylinder, {0.045f, 0.25f, -0.04f}, {0.06f, 0.04f, 0.06f}, kMilkBlue,
                glm::angleAxis(glm::radians(-45.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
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
  // The box's look (body, label, lid and tape) squashes as it lands; the pieces inside do not.
  Node& shell = world.NewNode("Look", &n);
  box.look = &shell;
  auto& body = Mesh(world, shell, "Body", MeshKind::Box, {0.0f, h * 0.5f, 0.0f}, {w, h, d}, kCardboard);
  body.castShadow = true;
  Mesh(world, shell, "Label", MeshKind::Box, {0.0f, h * 0.5f, -d * 0.5f - 0.006f}, {0.26f, 0.2f, 0.01f},
       Templates::GoodsColor(kind));

  // Lid: two flaps hinged at the front and back edges, and the tape along the seam between them.
  auto& look = n.AddComponent<CardboardLook>();
  Node& front = world.NewNode("FrontFlap", &shell);
  front.SetLocalPosition({0.0f, h, -d * 0.5f});
  Mesh(world, front, "Flap", MeshKind::Box, {0.0f, 0.01f, d * 0.25f}, {w, 0.02f, d * 0.5f}, kCardboardDark);
  Node& back = world.NewNode("BackFlap", &shell);
  back.SetLocalPosition({0.0f, h, d * 0.5f});
  Mesh(world, back, "Flap", MeshKind::Box, {0.0f, 0.01f, -d * 0.25f}, {w, 0.02f, d * 0.5f}, kCardboardDark);
  Node& tape = world.NewNode("Tape", &shell);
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
