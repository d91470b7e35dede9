#include "content/ShopHud.h"

#include <algorithm>

#include "characters/PlayerUIManager.h"
#include "content/NoticePopup.h"
#include "content/SceneParts.h"
#include "core/UIView.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/BillBoard.h"
#include "presentation/BoxStateUI.h"
#include "presentation/KeyToAction.h"
#include "presentation/MoneyView.h"
#include "stations/PlayerStand.h"

namespace cs {

namespace {
using P = SceneParts;
constexpr glm::vec4 kInk{0.10f, 0.10f, 0.12f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.72f};
constexpr glm::vec4 kButton{0.95f, 0.55f, 0.15f, 1};
constexpr glm::vec4 kAlert{0.90f, 0.18f, 0.15f, 1};
constexpr glm::vec4 kEarly{0.85f, 0.50f, 0.08f, 1};
constexpr glm::vec4 kTip{1.0f, 0.86f, 0.30f, 0.95f};

Canvas& WorldCanvas(World& world, Node& parent, const char* name, glm::vec3 at, glm::vec2 size) {
  Node& n = world.NewNode(name, &parent);
  n.SetLocalPosition(at);
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  n.AddComponent<RectTransform>().sizeDelta = size;
  n.AddComponent<BillBoard>();
  return canvas;
}
}  // namespace

ShopHud ShopHud::Build(World& world, Node& parent) {
  ShopHud hud;
  Node& root = world.NewNode("HUD", &parent);
  auto& canvas = root.AddComponent<Canvas>();
  // Laid out on the upright phone's 1080 x 1920 canvas, matched half by width and half by height:
  // a 720 x 1280 window is 1080 units across, a 1280 x 720 one 1920, so whatever fits across the
  // phone fits everywhere, and both show the HUD at the same size.
  canvas.referenceResolution = {1080, 1920};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortingOrder = 10;
  auto& view = root.AddComponent<UIView>();
  hud.view = &view;

  // Money, top left.
  Image& moneyPanel = P::Panel(world, root, "MoneyPanel", {0, 1}, {0, 1}, {30, -24}, {330, 96}, kPanel,
                               "RoundedRect");
  P::Panel(world, moneyPanel.GetNode(), "Coin", {0, 0.5f}, {0, 0.5f}, {18, 0}, {66, 66}, kWhite, "Coin");
  Text& moneyText = P::Label(world, moneyPanel.GetNode(), "Amount", "0", 60, kWhite, Text::Alignment::MiddleRight);
  moneyText.GetNode().GetComponent<RectTransform>()->sizeDelta = {-54, 0};
  moneyText.GetNode().GetComponent<RectTransform>()->anchoredPosition = {-27, 0};
  moneyPanel.GetNode().AddComponent<MoneyView>().moneyText = &moneyText;

  // Station games: the back button, what to do (two lines, to fit across the phone), and the
  // stock box's count, which the station's close-up does not show.
  Image& backImage = P::Panel(world, root, "BackButton", {0, 0}, {0, 0}, {36, 36}, {300, 114}, kButton, "RoundedRect");
  auto& back = backImage.GetNode().AddComponent<Button>();
  P::Label(world, backImage.GetNode(), "Label", "Back", 60, kInk);
  hud.backButton = &back;
  Image& hint = P::Panel(world, root, "StationHint", {0.5f, 1}, {0.5f, 1}, {0, -24}, {960, 130}, kPanel, "RoundedRect");
  hint.raycastTarget = false;
  const char* const lines[] = {"Tap a box, hold to cut the tape,", "let go in the green"};
  for (int i = 0; i < 2; ++i) {
    Text& line = P::Label(world, hint.GetNode(), i == 0 ? "Line1" : "Line2", lines[i], 42, kWhite);
    hud.stationHint[i] = &line;
    RectTransform& rect = *line.GetNode().GetComponent<RectTransform>();
    rect.anchorMin = {0, i == 0 ? 0.5f : 0.0f};
    rect.anchorMax = {1, i == 0 ? 1.0f : 0.5f};
  }
  hint.GetNode().SetActive(false);
  Image& stock = P::Panel(world, root, "StockCount", {1, 0}, {1, 0}, {-36, 36}, {300, 114}, kPanel, "RoundedRect");
  stock.raycastTarget = false;
  P::Panel(world, stock.GetNode(), "Icon", {0, 0.5f}, {0, 0.5f}, {18, 0}, {72, 72}, kWhite, "Box").raycastTarget = false;
  RectTransform& stockRect = P::Rect(world, stock.GetNode(), "Count", {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 0}, {200, 114});
  hud.stockCount = &CountTexts(world, stockRect.GetNode(), 54);
  hud.stockPanel = &stock.GetNode();
  stock.GetNode().SetActive(false);

  view.backButton = &back;
  view.inGameEnableObjects = {Weak<Node>(&backImage.GetNode()), Weak<Node>(&hint.GetNode()),
                              Weak<Node>(&stock.GetNode())};
  view.inGameDisableObjects = {Weak<Node>(&moneyPanel.GetNode())};

  // Escape does what the back button does, while the button is there to press.
  auto& escape = root.AddComponent<KeyToAction>();
  escape.key = Key::Escape;
  escape.events.Add([button = Weak<Button>(&back)] {
    if (button && button->GetNode().ActiveInHierarchy()) button->Click();
  });

  // The unpacking station's notices: stock full, and let go too early.
  const auto notice = [&](const char* name, const char* text, glm::vec4 color) -> Node& {
    Image& panel = P::Panel(world, root, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 225}, {630, 120}, color, "RoundedRect");
    panel.raycastTarget = false;
    P::Label(world, panel.GetNode(), "Text", text, 60, kWhite);
    panel.GetNode().AddComponent<NoticePopup>();
    panel.GetNode().SetActive(false);
    return panel.GetNode();
  };
  hud.fullNotice = &notice("StockFullNotice", "Stock box full!", kAlert);
  hud.earlyNotice = &notice("TooEarlyNotice", "Too early", kEarly);

  // The tutorial's line: one short sentence at the top right, clear of the money counter on an
  // upright phone and of the view's middle; station games have their own hint there, so the line
  // steps aside while one runs (its holder is hidden in game; TutorialHint shows the line itself).
  Node& tipHolder = P::Rect(world, root, "TutorialHintHolder", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).GetNode();
  tipHolder.GetComponent<RectTransform>()->Stretch();
  Image& tip = P::Panel(world, tipHolder, "TutorialHint", {1, 1}, {1, 1}, {-24, -24}, {690, 96}, kTip, "RoundedRect");
  tip.raycastTarget = false;
  hud.hintText = &P::Label(world, tip.GetNode(), "Text", "", 40, kInk);
  hud.hint = &tip.GetNode();
  view.inGameDisableObjects.emplace_back(&tipHolder);
  return hud;
}

void ShopHud::HintAt(PlayerStand& stand, const char* line1, const char* line2, bool showStock) const {
  stand.OnInviteWorker.Add([&stand, view = Weak<UIView>(this->view), stock = Weak<Node>(stockPanel),
                            first = Weak<Text>(stationHint[0]), second = Weak<Text>(stationHint[1]), line1, line2,
                            showStock] {
    const Worker* worker = stand.CurrentWorker();
    if (worker == nullptr || !PlayerStand::IsPlayerWorker(*worker)) return;
    if (first) first->SetText(line1);
    if (second) second->SetText(line2);
    // The game about to start shows what its list holds: the stock count in or out of it.
    if (!view || !stock) return;
    auto& shown = view->inGameEnableObjects;
    const auto at = std::find_if(shown.begin(), shown.end(), [&](const Weak<Node>& n) { return n.Get() == stock.Get(); });
    if (showStock && at == shown.end()) shown.emplace_back(stock.Get());
    if (!showStock && at != shown.end()) shown.erase(at);
  });
}

BoxStateUI& ShopHud::CountTexts(World& world, Node& parent, int fontSize) {
  auto& ui = parent.AddComponent<BoxStateUI>();
  const auto part = [&](const char* name, const char* text, float x0, float x1, glm::vec4 color, Text::Alignment a) -> Text& {
    Text& t = P::Label(world, parent, name, text, fontSize, color, a);
    RectTransform& r = *t.GetNode().GetComponent<RectTransform>();
    r.anchorMin = {x0, 0};
    r.anchorMax = {x1, 1};
    r.sizeDelta = {0, 0};
    r.anchoredPosition = {0, 0};
    return t;
  };
  // The held number takes the alarm colour from the scene, the capacity the normal one.
  ui.haveCount = &part("Have", "0", 0.0f, 0.45f, kAlert, Text::Alignment::MiddleRight);
  part("Slash", "/", 0.45f, 0.55f, kWhite, Text::Alignment::MiddleCenter);
  ui.maxCount = &part("Max", "0", 0.55f, 1.0f, kWhite, Text::Alignment::MiddleLeft);
  return ui;
}

Node& ShopHud::LabelOf(BoxStateUI& count) { return *count.GetNode().Parent()->Parent(); }

BoxStateUI& ShopHud::CountLabel(World& world, Node& parent, ItemBox& box, glm::vec3 at, glm::vec2 size) {
  Canvas& canvas = WorldCanvas(world, parent, "CountLabel", at, size);
  Image& back = P::Panel(world, canvas.GetNode(), "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, kPanel,
                         "RoundedRect");
  back.raycastTarget = false;
  RectTransform& numbers = P::Rect(world, back.GetNode(), "Numbers", {0, 0.5f}, {0, 0.5f}, {0, 0}, {150, size.y});
  BoxStateUI& ui = CountTexts(world, numbers.GetNode(), 48);
  ui.targetBox = &box;
  return ui;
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
