#include "content/ShopFrontTemplates.h"

#include <cmath>
#include <string>

#include "characters/AnimationProperty.h"
#include "characters/Customer.h"
#include "characters/CustomerPopup.h"
#include "content/SceneParts.h"
#include "content/Templates.h"
#include "core/TemplateRegistry.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemBox.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "presentation/BillBoard.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {

using P = SceneParts;

constexpr glm::vec4 kNoteGreen{0.36f, 0.70f, 0.38f, 1};
constexpr glm::vec4 kNoteDark{0.20f, 0.48f, 0.24f, 1};
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1};
constexpr glm::vec4 kSkinDark{0.62f, 0.44f, 0.30f, 1};
constexpr glm::vec4 kHair{0.28f, 0.18f, 0.10f, 1};
constexpr glm::vec4 kBubble{1.0f, 1.0f, 1.0f, 0.92f};
constexpr glm::vec4 kInk{0.12f, 0.12f, 0.16f, 1};

// Shopper agents: a little slower than the player, and round enough to pass each other in the
// shop's walkways.
constexpr float kShopperSpeed = 3.2f;
constexpr float kShopperAcceleration = 12.0f;
constexpr float kShopperRadius = 0.35f;

const char* const kGoodsSprites[kGoodsKinds] = {"GoodsA", "GoodsB", "GoodsC"};

Node& BuildMoney(World& world) {
  Node& n = world.NewNode(std::string(ShopFrontTemplates::kMoney));
  n.AddComponent<Item>();
  P::Mesh(world, n, "Note", MeshKind::Box, {0, 0.03f, 0}, {0.42f, 0.06f, 0.24f}, kNoteGreen, true);
  P::Mesh(world, n, "Band", MeshKind::Box, {0, 0.031f, 0}, {0.1f, 0.062f, 0.245f}, kNoteDark);
  return n;
}

struct BodyLook {
  const char* name;
  glm::vec4 coat;
  glm::vec4 skin;
  float height;  // of the body capsule
  float width;
  int extra;  // 0 none, 1 cap, 2 bun, 3 scarf
};

constexpr BodyLook kBodies[ShopFrontTemplates::BodyCount] = {
    {"RoundCoat", {0.62f, 0.30f, 0.70f, 1}, kSkin, 1.05f, 0.72f, 3},
    {"Tall", {0.95f, 0.55f, 0.15f, 1}, kSkinDark, 1.35f, 0.5f, 0},
    {"ShortCap", {0.20f, 0.62f, 0.62f, 1}, kSkin, 0.95f, 0.52f, 1},
    {"Bun", {0.88f, 0.36f, 0.52f, 1}, kSkin, 1.15f, 0.56f, 2},
};

Animator& BuildBody(World& world, Node& parent, const BodyLook& look) {
  Node& body = world.NewNode(look.name, &parent);
  Node& model = world.NewNode("Model", &body);
  const float h = look.height;
  P::Mesh(world, model, "Body", MeshKind::Capsule, {0, h * 0.5f + 0.05f, 0}, {look.width, h, look.width}, look.coat, true);
  const float headY = h + 0.3f;
  P::Mesh(world, model, "Head", MeshKind::Sphere, {0, headY, 0}, {0.4f, 0.4f, 0.4f}, look.skin);
  switch (look.extra) {
    case 1:
      P::Mesh(world, model, "Cap", MeshKind::Sphere, {0, headY + 0.13f, 0}, {0.42f, 0.2f, 0.42f}, {0.2f, 0.3f, 0.8f, 1});
      P::Mesh(world, model, "Peak", MeshKind::Box, {0, headY + 0.11f, 0.2f}, {0.28f, 0.04f, 0.18f}, {0.2f, 0.3f, 0.8f, 1});
      break;
    case 2:
      P::Mesh(world, model, "Hair", MeshKind::Sphere, {0, headY + 0.06f, -0.03f}, {0.43f, 0.36f, 0.43f}, kHair);
      P::Mesh(world, model, "Bun", MeshKind::Sphere, {0, headY + 0.26f, -0.05f}, {0.2f, 0.2f, 0.2f}, kHair);
      break;
    case 3:
      P::Mesh(world, model, "Scarf", MeshKind::Cylinder, {0, h + 0.07f, 0}, {0.46f, 0.1f, 0.46f}, {0.95f, 0.85f, 0.2f, 1});
      break;
    default:
      P::Mesh(world, model, "Hair", MeshKind::Sphere, {0, headY + 0.08f, -0.02f}, {0.42f, 0.3f, 0.42f}, kHair);
      break;
  }
  auto& animator = body.AddComponent<Animator>();
  animator.AddPoseStep([&model, phase = 0.0f](Animator& a, float dt) mutable {
    const bool moving = a.GetFloat("Walk") > 1.05f;
    phase = moving ? phase + dt * 13.0f : 0.0f;
    model.SetLocalPosition({0, moving ? 0.05f * std::abs(std::sin(phase)) : 0.0f, 0});
  });
  body.SetActive(false);
  return animator;
}

/// The want bubble over the head: the goods picture and "have / wanted".
CustomerPopup& BuildPopup(World& world, Node& parent) {
  Node& n = world.NewNode("Popup", &parent);
  n.SetLocalPosition({0, 2.35f, 0});
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  n.AddComponent<RectTransform>().sizeDelta = {150, 64};
  n.AddComponent<BillBoard>();
  Image& back = P::Panel(world, n, "Bubble", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 64}, kBubble, "RoundedRect");
  back.raycastTarget = false;
  auto& popup = n.AddComponent<CustomerPopup>();
  popup.image = &P::Panel(world, back.GetNode(), "Goods", {0, 0.5f}, {0, 0.5f}, {8, 0}, {52, 52}, glm::vec4(1.0f));
  popup.image->raycastTarget = false;
  auto count = [&](const char* name, glm::vec2 offset, const char* text) -> Text& {
    RectTransform& rect = P::Rect(world, back.GetNode(), name, {0, 0.5f}, {0, 0.5f}, offset, {34, 56});
    return P::Label(world, rect.GetNode(), "Text", text, 40, kInk);
  };
  popup.haveCount = &count("Have", {62, 0}, "0");
  count("Slash", {88, 0}, "/");
  popup.maxCount = &count("Max", {112, 0}, "1");
  for (int k = 0; k < kGoodsKinds; ++k) popup.itemImages.push_back(ShopFrontTemplates::GoodsSprite(k));
  return popup;
}

Node& BuildShopper(World& world) {
  Node& n = world.NewNode(std::string(ShopFrontTemplates::kShopper));
  n.SetLayer(Layers::NameToLayer("Customer"));
  auto& agent = n.AddComponent<NavMeshAgent>();
  agent.speed = kShopperSpeed;
  agent.acceleration = kShopperAcceleration;
  agent.radius = kShopperRadius;
  auto& capsule = n.AddComponent<CapsuleCollider>();
  capsule.radius = 0.3f;
  capsule.height = 1.6f;
  capsule.center = {0, 0.8f, 0};
  auto& customer = n.AddComponent<Customer>();
  customer.nav = &agent;
  for (const BodyLook& look : kBodies) customer.myAvatars.push_back(&BuildBody(world, n, look));
  auto property = [&](const char* name) {
    auto& p = world.NewNode(std::string("Animation") + name, &n).AddComponent<AnimationProperty>();
    p.propertyName = name;
    return &p;
  };
  customer.walkProperty = property("Walk");
  customer.carryProperty = property("Carry");
  customer.modeNumber = property("Mode");

  Node& carried = world.NewNode("CarryBox", &n);
  carried.SetLocalPosition({0, 0.9f, 0.45f});
  auto& box = carried.AddComponent<ItemBox>();
  box.itemHeight = 0.3f;
  box.maxItemCount.SetValue(8);
  for (int i = 0; i < 2; ++i) {
    Node& hands = world.NewNode("Hands" + std::to_string(i), &carried);
    hands.SetLocalPosition({i == 0 ? -0.12f : 0.12f, 0, 0});
    box.itemPoints.push_back(&hands);
  }
  customer.myBox = &box;
  customer.popup = &BuildPopup(world, n);
  return n;
}

}  // namespace

std::shared_ptr<const Sprite> ShopFrontTemplates::GoodsSprite(int kind) {
  if (kind < 0 || kind >= kGoodsKinds) return nullptr;
  return SpriteRegistry::Current().Find(kGoodsSprites[kind]);
}

void ShopFrontTemplates::Register() {
  SpriteRegistry& sprites = SpriteRegistry::Current();
  const Sprite::Shape shapes[kGoodsKinds] = {Sprite::Shape::Banana, Sprite::Shape::Circle, Sprite::Shape::Box};
  for (int k = 0; k < kGoodsKinds; ++k) {
    Sprite s;
    s.name = kGoodsSprites[k];
    s.shape = shapes[k];
    s.color = Templates::GoodsColor(k);
    sprites.Register(std::move(s));
  }
  TemplateRegistry::Register(std::string(kMoney), [](World& w) -> Node& { return BuildMoney(w); });
  TemplateRegistry::Register(std::string(kShopper), [](World& w) -> Node& { return BuildShopper(w); });
}

}  // namespace cs
