/*
 * Builds a purchase zone on the floor and keeps its colours and pulse in line with the player's
 * money. Build makes the trigger area, the marking, the price label and the AdditiveObject, and
 * hands the same needMoney value and price text to both the look and the addition. From then on
 * changes of money or remaining price call Refresh, which recolours and notes payments, and Update
 * turns those payments into a pulse.
 */
#include "content/PurchaseZone.h"

#include <algorithm>
#include <cmath>

#include "content/SceneParts.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "upgrades/AdditiveObject.h"

namespace cs {

namespace {

using P = SceneParts;

constexpr glm::vec4 kLabelShort{0.20f, 0.21f, 0.25f, 0.85f};
constexpr glm::vec4 kLabelAffordable{0.16f, 0.55f, 0.24f, 0.92f};
constexpr glm::vec4 kPriceShort{1.0f, 0.55f, 0.50f, 1.0f};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr float kLine = 0.16f;

}  // namespace

// The subscriptions are tied to this node through AddTo, as their callbacks use this component.
// The closing Refresh sets the colours before anything has changed.
void PurchaseZoneLook::Start() {
  DataStore* store = DataStore::Instance();
  if (store != nullptr && store->currentMoney != nullptr) {
    store->currentMoney->Level().SubscribeChanges([this](const int&) { Refresh(); }).AddTo(GetNode());
  }
  if (needMoney != nullptr) needMoney->Level().SubscribeChanges([this](const int&) { Refresh(); }).AddTo(GetNode());
  Refresh();
}

void PurchaseZoneLook::Update() {
  // A pulse while money flows in: a quick beat of the floor patch and the label, easing back to
  // rest once the payments stop.
  const float dt = GetWorld().DeltaTime();
  // Refresh refills this at each payment, so the pulse goes on through the short gaps between
  // payments.
  _paying = std::max(0.0f, _paying - dt);
  float target = 1.0f;
  if (_paying > 0.0f) {
    _phase += dt * 14.0f;
    // Swings between 1 and 1.07, at 14 radians a second a little over two beats a second.
    target = 1.0f + 0.07f * (0.5f + 0.5f * std::sin(_phase));
  } else {
    _phase = 0.0f;
  }
  // Covers a share of the remaining distance, about a third at 60 frames a second. The cap at 1
  // makes a long frame land on the target and not shoot past it.
  const float next = _scale + (target - _scale) * std::min(1.0f, dt * 20.0f);
  // At rest the scale no longer changes, and the nodes are left alone.
  if (std::abs(next - _scale) < 1e-5f) return;
  _scale = next;
  if (pulseFloor != nullptr) pulseFloor->SetLocalScale({_scale, 1.0f, _scale});
  if (pulseLabel != nullptr) pulseLabel->SetLocalScale(glm::vec3(_scale));
}

void PurchaseZoneLook::Refresh() {
  const DataStore* store = DataStore::Instance();
  const int money = store != nullptr && store->currentMoney != nullptr ? store->currentMoney->Value() : 0;
  const int left = needMoney != nullptr ? needMoney->Value() : 0;
  // A fall in the remaining price, say from 400 to 390, counts as a payment. A negative _left
  // means no price has been read yet, so the first reading starts no pulse.
  if (_left >= 0 && left < _left) _paying = kPulseHold;
  _left = left;
  _affordable = money >= left;
  const glm::vec4 line = _affordable ? kAffordable : kShort;
  for (MeshRenderer* m : marking) {
    // Takes the new colour but keeps the alpha, so the patch stays translucent and the lines
    // solid.
    if (m != nullptr) m->color = glm::vec4(glm::vec3(line), m->color.a);
  }
  if (labelBack != nullptr) labelBack->color = _affordable ? kLabelAffordable : kLabelShort;
  if (price != nullptr) price->color = _affordable ? kWhite : kPriceShort;
}

// The caller's spec supplies the values and objects; the returned addition is already wired to
// them.
AdditiveObject& PurchaseZone::Build(World& world, Node& parent, const Spec& spec) {
  Node& n = world.NewNode(spec.name, &parent);
  n.SetPosition(spec.at);
  auto& area = n.AddComponent<BoxCollider>();
  area.isTrigger = true;
  // Raised by half its height, so the trigger reaches from the floor to 2 m.
  area.center = {0, 1, 0};
  area.size = {spec.size.x, 2, spec.size.y};

  // The marking: a tinted floor patch inside a frame of four lines.
  auto& look = n.AddComponent<PurchaseZoneLook>();
  look.needMoney = spec.needMoney;
  const glm::vec2 half = spec.size * 0.5f;
  auto& fill = P::Mesh(world, n, "Fill", MeshKind::Box, {0, 0.012f, 0}, {spec.size.x, 0.01f, spec.size.y},
                       {0.5f, 0.5f, 0.5f, 0.35f});
  look.marking.push_back(&fill);
  // Each line is drawn in by half its width so its outer edge meets the patch's: for a 2 m side
  // the centre is at 0.92. The lines also lie higher than the patch and cover its rim.
  look.marking.push_back(&P::Mesh(world, n, "LineNorth", MeshKind::Box, {0, 0.02f, half.y - kLine * 0.5f},
                                  {spec.size.x, 0.02f, kLine}, kWhite));
  look.marking.push_back(&P::Mesh(world, n, "LineSouth", MeshKind::Box, {0, 0.02f, -half.y + kLine * 0.5f},
                                  {spec.size.x, 0.02f, kLine}, kWhite));
  look.marking.push_back(&P::Mesh(world, n, "LineWest", MeshKind::Box, {-half.x + kLine * 0.5f, 0.02f, 0},
                                  {kLine, 0.02f, spec.size.y}, kWhite));
  look.marking.push_back(&P::Mesh(world, n, "LineEast", MeshKind::Box, {half.x - kLine * 0.5f, 0.02f, 0},
                                  {kLine, 0.02f, spec.size.y}, kWhite));

  // The label over the zone, turned to the camera: the name and the price with a coin.
  Node& labelNode = world.NewNode("PriceLabel", &n);
  labelNode.SetLocalPosition({0, 1.3f, 0});
  auto& canvas = labelNode.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.faceCamera = true;
  // Turns the 280 by 150 units of the label into 2.8 by 1.5 m.
  canvas.metresPerUnit = 0.01f;
  labelNode.AddComponent<RectTransform>().sizeDelta = {280, 150};
  Image& back = P::Panel(world, labelNode, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 150}, kLabelShort,
                         "RoundedRect");
  back.raycastTarget = false;
  Text& title = P::Label(world, back.GetNode(), "Title", spec.title, 36, kWhite, Text::Alignment::UpperCenter);
  title.GetNode().GetComponent<RectTransform>()->sizeDelta = {-16, -14};
  Image& coin = P::Panel(world, back.GetNode(), "Coin", {0, 0}, {0, 0}, {22, 16}, {56, 56}, kWhite, "Coin");
  coin.raycastTarget = false;
  Text& price = P::Label(world, back.GetNode(), "Price", "0", 60, kPriceShort, Text::Alignment::LowerCenter);
  RectTransform& priceRect = *price.GetNode().GetComponent<RectTransform>();
  priceRect.sizeDelta = {-80, -10};
  priceRect.anchoredPosition = {30, 0};
  look.labelBack = &back;
  // The patch alone beats; the four lines are separate nodes and keep marking the true edge.
  look.pulseFloor = &fill.GetNode();
  look.pulseLabel = &back.GetNode();
  look.price = &price;

  auto& addition = n.AddComponent<AdditiveObject>();
  addition.activeFlag = spec.activeFlag;
  addition.needMoney = spec.needMoney;
  addition.activeTarget = spec.target;
  addition.enableObjects = spec.enableObjects;
  addition.disableObjects = spec.disableObjects;
  addition.priceText = &price;
  return addition;
}

}  // namespace cs
