#include "content/ShopHud.h"

#include "characters/PlayerUIManager.h"
#include "content/NoticePopup.h"
#include "content/SceneParts.h"
#include "content/ValueLabel.h"
#include "core/UIView.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/KeyToAction.h"

namespace cs {

namespace {
using P = SceneParts;
constexpr glm::vec4 kInk{0.10f, 0.10f, 0.12f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.72f};
constexpr glm::vec4 kButton{0.95f, 0.55f, 0.15f, 1};
constexpr glm::vec4 kAlert{0.90f, 0.18f, 0.15f, 1};

Canvas& WorldCanvas(World& world, Node& parent, const char* name, glm::vec3 at, glm::vec2 size) {
  Node& n = world.NewNode(name, &parent);
  n.SetLocalPosition(at);
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.faceCamera = true;
  canvas.metresPerUnit = 0.01f;
  n.AddComponent<RectTransform>().sizeDelta = size;
  return canvas;
}
}  // namespace

ShopHud ShopHud::Build(World& world, Node& parent, LevelValue& money) {
  ShopHud hud;
  Node& root = world.NewNode("HUD", &parent);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = {1280, 720};
  canvas.sortingOrder = 10;
  auto& view = root.AddComponent<UIView>();
  hud.view = &view;

  // Money, top centre.
  Image& moneyPanel = P::Panel(world, root, "MoneyPanel", {0, 1}, {0, 1}, {20, -16}, {220, 64}, kPanel,
                               "RoundedRect");
  P::Panel(world, moneyPanel.GetNode(), "Coin", {0, 0.5f}, {0, 0.5f}, {12, 0}, {44, 44}, kWhite, "Coin");
  Text& moneyText = P::Label(world, moneyPanel.GetNode(), "Amount", "0", 40, kWhite, Text::Alignment::MiddleRight);
  moneyText.GetNode().GetComponent<RectTransform>()->sizeDelta = {-36, 0};
  moneyText.GetNode().GetComponent<RectTransform>()->anchoredPosition = {-18, 0};
  auto& label = moneyPanel.GetNode().AddComponent<ValueLabel>();
  label.value = &money;
  label.text = &moneyText;

  // Station games: the back button and what to do.
  Image& backImage = P::Panel(world, root, "BackButton", {0, 0}, {0, 0}, {24, 24}, {200, 76}, kButton, "RoundedRect");
  auto& back = backImage.GetNode().AddComponent<Button>();
  P::Label(world, backImage.GetNode(), "Label", "Back", 40, kInk);
  hud.backButton = &back;
  Image& hint = P::Panel(world, root, "StationHint", {0.5f, 1}, {0.5f, 1}, {0, -16}, {760, 64}, kPanel, "RoundedRect");
  hint.raycastTarget = false;
  P::Label(world, hint.GetNode(), "Text", "Tap a box - hold to cut the tape - let go in the green", 28, kWhite);
  hint.GetNode().SetActive(false);

  view.backButton = &back;
  view.inGameEnableObjects = {Weak<Node>(&backImage.GetNode()), Weak<Node>(&hint.GetNode())};
  view.inGameDisableObjects = {Weak<Node>(&moneyPanel.GetNode())};

  // Escape does what the back button does, while the button is there to press.
  auto& escape = root.AddComponent<KeyToAction>();
  escape.key = Key::Escape;
  escape.events.Add([button = Weak<Button>(&back)] {
    if (button && button->GetNode().ActiveInHierarchy()) button->Click();
  });

  // The stock-full notice of the unpacking station.
  Image& full = P::Panel(world, root, "StockFullNotice", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {420, 80}, kAlert,
                         "RoundedRect");
  full.raycastTarget = false;
  P::Label(world, full.GetNode(), "Text", "Stock box full!", 40, kWhite);
  full.GetNode().AddComponent<NoticePopup>();
  full.GetNode().SetActive(false);
  hud.fullNotice = &full.GetNode();
  return hud;
}

Text& ShopHud::CountLabel(World& world, Node& parent, glm::vec3 at) {
  Canvas& canvas = WorldCanvas(world, parent, "CountLabel", at, {150, 64});
  Image& back = P::Panel(world, canvas.GetNode(), "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 64}, kPanel,
                         "RoundedRect");
  back.raycastTarget = false;
  return P::Label(world, back.GetNode(), "Count", "0/0", 48, kWhite);
}

PlayerUIManager& ShopHud::WorkerGauge(World& world, Node& parent, glm::vec3 at) {
  Canvas& canvas = WorldCanvas(world, parent, "GaugeUI", at, {170, 44});
  auto& gauge = canvas.GetNode().AddComponent<PlayerUIManager>();
  Node& bar = P::Rect(world, canvas.GetNode(), "Gauge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 44}).GetNode();
  Image& icon = P::Panel(world, bar, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44}, kWhite, "Box");
  Image& frame = P::Panel(world, bar, "Frame", {0, 0.5f}, {0, 0.5f}, {48, 0}, {122, 32}, kPanel, "RoundedRect");
  Image& fill = P::Panel(world, frame.GetNode(), "Fill", {0, 0.5f}, {0, 0.5f}, {4, 0}, {114, 24},
                         {0.35f, 0.85f, 0.35f, 1}, "RoundedRect");
  fill.fillMethod = Image::FillMethod::Horizontal;
  for (Image* i : {&icon, &frame, &fill}) i->raycastTarget = false;
  gauge.gaugeObject = &bar;
  gauge.gaugeImage = &fill;
  gauge.icon = &icon;
  gauge.defaultIcon = "Box";
  gauge.icons = {"Banana", "Circle", "Square"};
  return gauge;
}

}  // namespace cs
