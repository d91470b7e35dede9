/*
 * Builds two node trees in code, a bundle of notes and a shopper, and hands their builders to the
 * template registry under fixed names. Registering builds no nodes: each builder runs later, with
 * the world it is given. The shopper's builder hangs the bodies, carried box and popup under one
 * root and stores pointers to them in its Customer, so these parts belong together as one tree.
 * The popup looks its goods pictures up while it is being built, so Register has to run before the
 * first shopper is made.
 */
#include "content/ShopFrontTemplates.h"

#include <cmath>
#include <string>

#include "characters/AnimationProperty.h"
#include "characters/Customer.h"
#include "characters/CustomerPopup.h"
#include "content/CharacterRig.h"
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

constexpr glm::vec4 kNoteGreen{0.45f, 0.80f, 0.40f, 1};
constexpr glm::vec4 kNoteDark{0.28f, 0.58f, 0.30f, 1};
constexpr glm::vec4 kNoteStrap{0.97f, 0.93f, 0.78f, 1};
// 0.075 - 0.005 = 0.07 m, which leaves a 5 mm gap between the note blocks of stacked bundles; the
// print and the strap rise into that gap.
constexpr float kNoteThickness = ShopFrontTemplates::kMoneyHeight - 0.005f;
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

// Indexed by goods kind, in step with the shapes in Register; an entry left out would be a null
// name.
const char* const kGoodsSprites[kGoodsKinds] = {"GoodsA", "GoodsB", "GoodsC"};

// A bundle of bank notes: green, a paper strap round the middle and the print on top. Bundles
// pile up in their columns without shadows of their own (the pile's mat sets them off), so a full
// pile costs no more than its meshes.
Node& BuildMoney(World& world) {
  Node& n = world.NewNode(std::string(ShopFrontTemplates::kMoney));
  auto& item = n.AddComponent<Item>();
  Node& look = world.NewNode("Look", &n);
  item.look = &look;
  P::Mesh(world, look, "Note", MeshKind::Box, {0, kNoteThickness * 0.5f, 0}, {0.42f, kNoteThickness, 0.24f}, kNoteGreen);
  // Spans 0.069 to 0.073 m: sunk 1 mm into the note, so it doesn't float, and still below 0.075 m,
  // where the next bundle begins.
  P::Mesh(world, look, "Print", MeshKind::Box, {0, kNoteThickness + 0.001f, 0}, {0.3f, 0.004f, 0.15f}, kNoteDark);
  // Slightly larger than the note in height and depth, so its faces stand 4 mm proud instead of
  // flickering in the same plane.
  P::Mesh(world, look, "Strap", MeshKind::Box, {0, kNoteThickness * 0.5f, 0}, {0.09f, kNoteThickness + 0.008f, 0.248f},
          kNoteStrap);
  return n;
}

struct BodyLook {
  const char* name;
  CharacterRig::Look look;
};

using Top = CharacterRig::Top;
constexpr glm::vec4 kJeans{0.25f, 0.32f, 0.52f, 1};
constexpr glm::vec4 kGreyTrousers{0.36f, 0.36f, 0.40f, 1};
constexpr glm::vec4 kBlonde{0.86f, 0.70f, 0.36f, 1};
constexpr glm::vec4 kNone{0, 0, 0, 0};

// Four shoppers told apart at a glance: coat colour, what is on the head, height and build.
const BodyLook kBodies[ShopFrontTemplates::BodyCount] = {
    {"RoundCoat", {{0.62f, 0.30f, 0.70f, 1}, kGreyTrousers, kSkin, kHair, Top::Scarf, {0.95f, 0.85f, 0.2f, 1}, kNone, 0.92f, 1.35f}},
    {"Tall", {{0.95f, 0.55f, 0.15f, 1}, kJeans, kSkinDark, kHair, Top::ShortHair, {}, kNone, 1.12f, 0.9f}},
    {"ShortCap", {{0.20f, 0.62f, 0.62f, 1}, kJeans, kSkin, kHair, Top::Beanie, {0.85f, 0.22f, 0.28f, 1}, kNone, 0.86f, 1.0f}},
    {"Bun", {{0.88f, 0.36f, 0.52f, 1}, kGreyTrousers, kSkin, kBlonde, Top::Bun, {}, kNone, 1.0f, 0.95f}},
};

Animator& BuildBody(World& world, Node& parent, const BodyLook& look) {
  Node& body = world.NewNode(look.name, &parent);
  Animator& animator = CharacterRig::Build(world, body, look.look);
  // All the bodies share one spot under the shopper, so each starts hidden; left active, they
  // would show through one another.
  body.SetActive(false);
  return animator;
}

/// The want bubble over the head: the goods picture and "have / wanted".
CustomerPopup& BuildPopup(World& world, Node& parent) {
  Node& n = world.NewNode("Popup", &parent);
  n.SetLocalPosition({0, 2.35f, 0});
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  // At 0.01 m per unit the 150 x 64 canvas is 1.5 m wide and 0.64 m high in the world.
  canvas.metresPerUnit = 0.01f;
  n.AddComponent<RectTransform>().sizeDelta = {150, 64};
  n.AddComponent<BillBoard>();
  Image& back = P::Panel(world, n, "Bubble", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 64}, kBubble, "RoundedRect");
  back.raycastTarget = false;
  auto& popup = n.AddComponent<CustomerPopup>();
  popup.image = &P::Panel(world, back.GetNode(), "Goods", {0, 0.5f}, {0, 0.5f}, {8, 0}, {52, 52}, glm::vec4(1.0f));
  popup.image->raycastTarget = false;
  // Offsets run from the bubble's left edge. The picture covers 8 to 60, and the last 34-wide
  // slot, starting at 112, ends at 146, inside the 150 units.
  auto count = [&](const char* name, glm::vec2 offset, const char* text) -> Text& {
    RectTransform& rect = P::Rect(world, back.GetNode(), name, {0, 0.5f}, {0, 0.5f}, offset, {34, 56});
    return P::Label(world, rect.GetNode(), "Text", text, 40, kInk);
  };
  popup.haveCount = &count("Have", {62, 0}, "0");
  // The slash never changes, so its Text isn't kept.
  count("Slash", {88, 0}, "/");
  popup.maxCount = &count("Max", {112, 0}, "1");
  // Pushed in kind order, so an index into itemImages is the goods kind.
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
  // Half the height, so the capsule stands on the ground, from 0 to 1.6 m, instead of being sunk
  // halfway into it.
  capsule.center = {0, 0.8f, 0};
  auto& customer = n.AddComponent<Customer>();
  customer.nav = &agent;
  // Keeps the order of kBodies, so index 1 is "Tall".
  for (const BodyLook& look : kBodies) customer.myAvatars.push_back(&BuildBody(world, n, look));
  CharacterRig::BindProperties(world, n, customer, nullptr);

  Node& carried = world.NewNode("CarryBox", &n);
  // At 0.55 m ahead the box is clear of the 0.3 m capsule.
  carried.SetLocalPosition({0, 1.0f, 0.55f});
  auto& box = carried.AddComponent<ItemBox>();
  box.itemHeight = 0.3f;
  // Spread evenly over the two columns below, eight pieces make four layers, 4 x 0.3 = 1.2 m high.
  box.maxItemCount.SetValue(8);
  for (int i = 0; i < 2; ++i) {
    Node& hands = world.NewNode("Hands" + std::to_string(i), &carried);
    hands.SetLocalPosition({i == 0 ? -0.18f : 0.18f, 0, 0});  // two pieces side by side
    box.itemPoints.push_back(&hands);
  }
  customer.myBox = &box;
  customer.popup = &BuildPopup(world, n);
  return n;
}

}  // namespace

std::shared_ptr<const Sprite> ShopFrontTemplates::GoodsSprite(int kind) {
  // Guards the array access: with three kinds, 2 gives "GoodsC", while -1 and 3 give null, which
  // callers must expect.
  if (kind < 0 || kind >= kGoodsKinds) return nullptr;
  return SpriteRegistry::Current().Find(kGoodsSprites[kind]);
}

void ShopFrontTemplates::Register() {
  SpriteRegistry& sprites = SpriteRegistry::Current();
  // Same order as kGoodsSprites: kind 0 is the banana, 1 the circle, 2 the box. A new kind needs
  // an entry in both arrays.
  const Sprite::Shape shapes[kGoodsKinds] = {Sprite::Shape::Banana, Sprite::Shape::Circle, Sprite::Shape::Box};
  for (int k = 0; k < kGoodsKinds; ++k) {
    Sprite s;
    s.name = kGoodsSprites[k];
    s.shape = shapes[k];
    // Taken from the shared goods colours, so a change there reaches the pictures too.
    s.color = Templates::GoodsColor(k);
    sprites.Register(std::move(s));
  }
  TemplateRegistry::Register(std::string(kMoney), [](World& w) -> Node& { return BuildMoney(w); });
  TemplateRegistry::Register(std::string(kShopper), [](World& w) -> Node& { return BuildShopper(w); });
}

}  // namespace cs
