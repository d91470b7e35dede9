/*
 * Builds the upgrade menu's tree in code and wires it to the components that run it. Offer makes a
 * row with a LevelUpButton, Face the priced buttons inside it, and Card adds a worker's speed
 * upgrade with its own model, view and presenter. Build lays out the open button, tabs and pages,
 * walks the two offer tables, gives each row its level from LevelValues, and hands the finished
 * parts to UpgradeMenu. Staff rows also draw on staffLinks and staffWorkers, which share the staff
 * table's index. Prices and figures start as "0" placeholders for the views to fill in.
 */
#include "content/UpgradeMenuScreen.h"

#include <string>

#include "content/LevelValues.h"
#include "content/SceneParts.h"
#include "content/StackedRows.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/KeyToAction.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"
#include "upgrades/WorkerUpGradeModel.h"
#include "upgrades/WorkerUpGradeView.h"
#include "upgrades/WorkerUpgradePresenter.h"

namespace cs {

namespace {

using P = SceneParts;
using Type = LevelDesigner::ObjectType;

constexpr glm::vec4 kInk{0.12f, 0.12f, 0.15f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kMuted{0.36f, 0.38f, 0.44f, 1};
constexpr glm::vec4 kDim{0, 0, 0, 0.45f};
constexpr glm::vec4 kFrame{0.16f, 0.20f, 0.30f, 1};
constexpr glm::vec4 kPage{0.93f, 0.94f, 0.96f, 1};
constexpr glm::vec4 kRow{1, 1, 1, 1};
constexpr glm::vec4 kTabOn{0.98f, 0.70f, 0.20f, 1};
constexpr glm::vec4 kTabOff{0.55f, 0.60f, 0.70f, 1};
constexpr glm::vec4 kHire{0.25f, 0.68f, 0.35f, 1};
constexpr glm::vec4 kLevelUp{0.95f, 0.55f, 0.15f, 1};
// Partly transparent, so the label and price still show through the grey.
constexpr glm::vec4 kCover{0.42f, 0.43f, 0.47f, 0.75f};
constexpr glm::vec4 kEnd{0.30f, 0.33f, 0.40f, 1};
constexpr glm::vec4 kClose{0.85f, 0.25f, 0.22f, 1};

// Against the canvas's reference width of 1080 this leaves 40 units on each side, 28 once the
// frame is counted.
constexpr glm::vec2 kPanelSize{1000, 1020};
constexpr float kTabRowHeight = 120;
constexpr float kRowHeight = 150;
constexpr float kRowGap = 14;
constexpr glm::vec2 kFaceSize{300, 120};
/// The worker card's speed face, left of the level-up face on a staff offer.
constexpr glm::vec2 kSpeedFaceSize{250, 120};
// Measured from the row's right edge to the face's right edge: -16 - 300 - 14 = -330. That puts
// the speed face 14 units left of the level-up face, and its own left edge 580 from the row's
// right.
constexpr float kSpeedFaceX = -16.0f - kFaceSize.x - 14.0f;
constexpr glm::vec4 kSpeed{0.22f, 0.52f, 0.85f, 1};
/// How far across a row its texts reach: market rows have one face, staff rows two.
constexpr float kMarketTextRight = 0.66f;
// A row is 960 wide, so staff texts end near 355, short of the speed face that begins at 380.
// Market texts end near 634, short of the single face at 644. Widening a face means lowering these
// fractions.
constexpr float kStaffTextRight = 0.37f;

// One row of the tables below: its texts, the LevelValues entry that supplies its level, and the
// object type given to its model.
struct OfferSpec {
  const char* title;
  const char* caption;  ///< what it does; followed by the current figure when `figure` is set
  LevelValues::Entry level;
  Type type;
  bool figure;
  const char* extra;  ///< the scene's extra text, shown while a level-up is possible (may be null)
};

// The position in this table is also the row's place on the page and its index in `market`, so
// reordering changes all three together.
constexpr OfferSpec kMarketOffers[UpgradeMenuScreen::MarketCount] = {
    {"Truck", "Deliveries come sooner", LevelValues::TruckLevel, Type::Truck, false, nullptr},
    {"Stock boxes", "Pieces per box:", LevelValues::BoxStockCount, Type::BoxStockCount, true, "+2"},
    {"Shoppers", "Shopper level:", LevelValues::CustomerCount, Type::CustomerCount, true, "+1"},
    {"Prices", "Money per piece:", LevelValues::CustomerPriceRate, Type::CustomerPriceRate, true, "+10"},
};

// Entry i is paired with staffLinks[i] and staffWorkers[i]. A reordering here has to be matched
// wherever those arrays are filled, or a row would sell one worker's hire under another's name.
constexpr OfferSpec kStaffOffers[UpgradeMenuScreen::StaffCount] = {
    {"Yard worker 1", "Fills shelves", LevelValues::BackWorker1Work, Type::BackWork1, false, nullptr},
    {"Yard worker 2", "Fills shelves", LevelValues::BackWorker2Work, Type::BackWork2, false, nullptr},
    {"Yard worker 3", "Fills shelves", LevelValues::BackWorker3Work, Type::BackWork3, false, nullptr},
    {"Cashier 1", "Serves shoppers", LevelValues::FrontWorker1Work, Type::FrontWork1, false, nullptr},
    {"Cashier 2", "Serves shoppers", LevelValues::FrontWorker2Work, Type::FrontWork2, false, nullptr},
};

// The badge is centred 10 units in from the parent's top right corner, so with a size of 64 it
// hangs 22 units over each edge. It takes no raycasts, which leaves the whole button beneath it
// tappable.
Image& Badge(World& world, Node& parent) {
  Image& badge = P::Panel(world, parent, "Badge", {1, 1}, {0.5f, 0.5f}, {-10, -10}, {64, 64}, kWhite, "Exclamation");
  badge.raycastTarget = false;
  return badge;
}

/// A face of an offer: a coloured button with its label and price, and the grey cover over it.
Button& Face(World& world, Node& row, const char* name, const char* label, glm::vec4 color, Text*& price,
             Node*& cover, float x = -16.0f, glm::vec2 size = kFaceSize) {
  // Anchor and pivot are both the right middle, so x is the gap from the row's right edge whatever
  // the face's size.
  Image& image = P::Panel(world, row, name, {1, 0.5f}, {1, 0.5f}, {x, 0}, size, color, "RoundedRect");
  auto& button = image.GetNode().AddComponent<Button>();
  Text& caption = P::Label(world, image.GetNode(), "Label", label, 34, kWhite, Text::Alignment::UpperCenter);
  caption.GetNode().GetComponent<RectTransform>()->sizeDelta = {0, -14};
  Image& coin = P::Panel(world, image.GetNode(), "Coin", {0, 0}, {0, 0}, {34, 14}, {44, 44}, kWhite, "Coin");
  coin.raycastTarget = false;
  price = &P::Label(world, image.GetNode(), "Price", "0", 44, kWhite, Text::Alignment::LowerCenter);
  RectTransform& priceRect = *price->GetNode().GetComponent<RectTransform>();
  // Narrowed and moved right to leave room for the coin, which covers 34 to 78 units from the
  // face's left edge.
  priceRect.sizeDelta = {-70, -12};
  priceRect.anchoredPosition = {24, 0};
  // Added after the label, coin and price so that it draws over them. It takes no raycasts: the
  // cover shows a state but does not itself stop a tap from reaching the button.
  Image& shade = P::Panel(world, image.GetNode(), "Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, kCover,
                          "RoundedRect");
  shade.raycastTarget = false;
  cover = &shade.GetNode();
  return button;
}

// Builds one row and fills in its LevelUpButton's view, type and link; the level is left for Build
// to set. The Hire, LevelUp and Max faces share one spot at the row's right, so which of them is
// seen depends on their active states.
LevelUpButton& Offer(World& world, Node& page, int index, const OfferSpec& spec, Node* link, float textRight) {
  // Rows 0, 1 and 2 start at -30, -194 and -358. The fifth staff row starts at -686 and ends at
  // -836, inside the page's height of 900.
  const float top = -30.0f - static_cast<float>(index) * (kRowHeight + kRowGap);
  Image& row = P::Panel(world, page, std::string("Offer") + std::to_string(index), {0.5f, 1}, {0.5f, 1}, {0, top},
                        {kPanelSize.x - 40, kRowHeight}, kRow, "RoundedRect");
  // Taps beside the faces pass through the row to the page, which catches them.
  row.raycastTarget = false;
  Node& n = row.GetNode();
  auto& offer = n.AddComponent<LevelUpButton>();

  Text& title = P::Label(world, n, "Title", spec.title, 46, kInk, Text::Alignment::UpperLeft);
  RectTransform& titleRect = *title.GetNode().GetComponent<RectTransform>();
  titleRect.anchorMax = {textRight, 1};
  titleRect.sizeDelta = {-28, -22};
  titleRect.anchoredPosition = {14, 0};
  Text& caption = P::Label(world, n, "Caption", spec.caption, 32, kMuted, Text::Alignment::LowerLeft);
  RectTransform& captionRect = *caption.GetNode().GetComponent<RectTransform>();
  captionRect.anchorMax = {textRight, 1};
  captionRect.sizeDelta = {-28, -28};
  captionRect.anchoredPosition = {14, 0};
  // The figure's right edge is fixed at 0.54 of the row, about 518 units, and ignores textRight.
  // That suits market rows; on a staff row it would run under the speed face, which begins at 380.
  if (spec.figure) {
    offer.view.statesValue = &P::Label(world, n, "Figure", "0", 38, kInk, Text::Alignment::LowerRight);
    RectTransform& r = *offer.view.statesValue->GetNode().GetComponent<RectTransform>();
    r.anchorMax = {0.54f, 1};
    r.sizeDelta = {0, -26};
  }
  if (spec.extra != nullptr) {
    offer.view.additionalValue =
        &P::Label(world, n, "Next", spec.extra, 32, {0.20f, 0.58f, 0.28f, 1}, Text::Alignment::UpperRight);
    RectTransform& r = *offer.view.additionalValue->GetNode().GetComponent<RectTransform>();
    r.anchorMax = {textRight, 1};
    r.sizeDelta = {-16, -30};
  }

  // Face returns a price label through a reference, while the view keeps both in one list, hire
  // first, so they pass through these locals.
  Text* hirePrice = nullptr;
  Text* levelUpPrice = nullptr;
  offer.view.emptyButton = &Face(world, n, "Hire", "Hire", kHire, hirePrice, offer.view.emptyDisableCover);
  offer.view.normalButton = &Face(world, n, "LevelUp", "Upgrade", kLevelUp, levelUpPrice, offer.view.normalDisableCover);
  offer.view.priceTexts = {hirePrice, levelUpPrice};
  Image& end = P::Panel(world, n, "Max", {1, 0.5f}, {1, 0.5f}, {-16, 0}, kFaceSize, kEnd, "RoundedRect");
  end.raycastTarget = false;
  P::Label(world, end.GetNode(), "Label", "MAX", 48, kWhite);
  offer.view.endCover = &end.GetNode();
  offer.view.baseObject = &n;

  offer.model.myObjectType = spec.type;
  offer.model.linkObject = link;
  return offer;
}

/// The worker card of a staff offer: the speed face with its price and cover, and its MAX cover.
/// The offer itself sells the hire and the work levels, so the card has no faces of its own for
/// them; the speed face shows once the staff member is hired.
WorkerUpgradePresenter& Card(World& world, Node& row, Worker& worker, Type type) {
  // Stretched over the whole row because kSpeedFaceX is measured from the right edge of the face's
  // parent. With its zero size the face would be placed from the row's middle.
  Node& n = P::Rect(world, row, "WorkerCard", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).GetNode();
  n.GetComponent<RectTransform>()->Stretch();
  auto& model = n.AddComponent<WorkerUpGradeModel>();
  model.targetWorker = &worker;
  model.myObjectType = type;
  auto& view = n.AddComponent<WorkerUpGradeView>();
  // Face writes the price label and the cover node straight into the view's fields through its
  // reference parameters.
  view.upGradeB = &Face(world, n, "Speed", "Speed", kSpeed, view.upGradeBPrice, view.upGradeBCover, kSpeedFaceX,
                        kSpeedFaceSize);
  Image& end = P::Panel(world, n, "SpeedMax", {1, 0.5f}, {1, 0.5f}, {kSpeedFaceX, 0}, kSpeedFaceSize, kEnd,
                        "RoundedRect");
  end.raycastTarget = false;
  P::Label(world, end.GetNode(), "Label", "FAST", 44, kWhite);
  view.endCoverB = &end.GetNode();
  auto& presenter = n.AddComponent<WorkerUpgradePresenter>();
  presenter.model = &model;
  presenter.view = &view;
  return presenter;
}

Image& Page(World& world, Node& holder, const char* name) {
  Image& page = P::Panel(world, holder, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, kPage);
  page.GetNode().GetComponent<RectTransform>()->Stretch();
  return page;  // catches taps: nothing behind the page is reached through it
}

// x is the gap from the row's left edge: the tabs cover 20 to 400 and 420 to 800, leaving the
// close button 884 to 980. The badge node is handed back through the last parameter.
Button& Tab(World& world, Node& row, const char* name, const char* label, float x, glm::vec4 color, Node*& badge) {
  Image& image = P::Panel(world, row, name, {0, 0.5f}, {0, 0.5f}, {x, 0}, {380, 96}, color, "RoundedRect");
  auto& tab = image.GetNode().AddComponent<Button>();
  P::Label(world, image.GetNode(), "Label", label, 44, kInk);
  badge = &Badge(world, image.GetNode()).GetNode();
  return tab;
}

}  // namespace

// Expects staffLinks and staffWorkers to be filled in beforehand, since both are read while the
// staff rows are built. The tree is only attached to `parent`; spawning is left to the caller. The
// members set here are plain pointers into that tree and are valid only as long as it lives.
void UpgradeMenuScreen::Build(World& world, Node& parent, const LevelValues& values) {
  Node& root = world.NewNode("UpgradeMenu", &parent);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = {1080, 1920};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortingOrder = 20;
  menu = &root.AddComponent<UpgradeMenu>();

  // The open button, bottom right on the HUD.
  Image& open = P::Panel(world, root, "OpenButton", {1, 0}, {1, 0}, {-36, 36}, {250, 130}, kLevelUp, "RoundedRect");
  openButton = &open.GetNode().AddComponent<Button>();
  P::Label(world, open.GetNode(), "Label", "Upgrades", 44, kWhite);
  menu->enableButton = openButton;
  menu->exclamationsAny = {&Badge(world, open.GetNode()).GetNode()};

  // The panel over a dimmed screen.
  Node& panelNode = P::Rect(world, root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize).GetNode();
  panel = &panelNode;
  menu->upGradeBaseObject = panel;
  // Oversized so that it reaches past the screen's edges from the panel's centre. As a child of
  // the panel it appears and disappears with it, and being added first it lies behind the frame
  // and pages.
  P::Panel(world, panelNode, "Dim", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8000, 8000}, kDim);
  // 24 units larger than the panel in both directions, which shows as a border 12 wide.
  P::Panel(world, panelNode, "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize + glm::vec2(24, 24), kFrame);

  Node& tabs = P::Rect(world, panelNode, "Tabs", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kPanelSize.x, kTabRowHeight}).GetNode();
  Image* marketImage = nullptr;
  Image* staffImage = nullptr;
  menu->marketTab = &Tab(world, tabs, "MarketTab", "Market", 20, kTabOff, menu->exclamationMarket);
  // Staff starts lit to match StaffPage, which is added last and so lies on top. The colours
  // change only in the click handlers below, so a page switched by other means would leave the
  // wrong tab lit.
  menu->workerTab = &Tab(world, tabs, "StaffTab", "Staff", 420, kTabOn, menu->exclamationWorker);
  marketImage = menu->marketTab->GetNode().GetComponent<Image>();
  staffImage = menu->workerTab->GetNode().GetComponent<Image>();
  // The chosen tab is lit.
  menu->marketTab->onClick.Add([marketImage, staffImage] {
    marketImage->color = kTabOn;
    staffImage->color = kTabOff;
  });
  menu->workerTab->onClick.Add([marketImage, staffImage] {
    marketImage->color = kTabOff;
    staffImage->color = kTabOn;
  });
  Image& close = P::Panel(world, tabs, "CloseButton", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {96, 96}, kClose, "RoundedRect");
  menu->disableButton = &close.GetNode().AddComponent<Button>();
  P::Label(world, close.GetNode(), "Label", "X", 60, kWhite);
  // Escape closes the open menu, as desktop games close a dialog; a closed menu ignores it.
  auto& escape = root.AddComponent<KeyToAction>();
  escape.key = Key::Escape;
  // Held weakly, so a key press after the menu is gone does nothing.
  escape.events.Add([m = Weak<UpgradeMenu>(menu)] {
    if (m && m->IsOpen()) m->SetView(false);
  });

  // The pages' holder: its background and the two pages, the chosen one last (drawn on top).
  RectTransform& holder = P::Rect(world, panelNode, "Pages", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  holder.anchorMin = {0, 0};
  holder.anchorMax = {1, 1};
  // Takes the tab row off the height, 1020 - 120 = 900. Moving the centre down by 60 then puts the
  // whole gap at the top and keeps the bottom edge on the panel's.
  holder.sizeDelta = {0, -kTabRowHeight};
  holder.anchoredPosition = {0, -kTabRowHeight * 0.5f};
  Page(world, holder.GetNode(), "PagesBackground");
  Image& marketPage = Page(world, holder.GetNode(), "MarketPage");
  Image& staffPage = Page(world, holder.GetNode(), "StaffPage");
  menu->marketMenu = &marketPage.GetNode();
  menu->workerMenu = &staffPage.GetNode();

  for (int i = 0; i < MarketCount; ++i) {
    LevelUpButton& b = Offer(world, marketPage.GetNode(), i, kMarketOffers[i], nullptr, kMarketTextRight);
    b.model.level = values.Get(kMarketOffers[i].level);
    market[static_cast<std::size_t>(i)] = &b;
    menu->levelUpButtonsMarket.push_back(&b);
  }
  for (int i = 0; i < StaffCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    LevelUpButton& b = Offer(world, staffPage.GetNode(), i, kStaffOffers[i], staffLinks[at], kStaffTextRight);
    b.model.level = values.Get(kStaffOffers[i].level);
    staff[at] = &b;
    menu->levelUpButtonsWorker.push_back(&b);
    // A staff entry without a worker still gets its hire and level-up row, just no speed card.
    if (staffWorkers[at] != nullptr) {
      cards[at] = &Card(world, b.GetNode(), *staffWorkers[at], kStaffOffers[i].type);
    }
  }
  // A card refreshes on its levels only; opening the menu or its staff page shows the money of now.
  std::array<Weak<WorkerUpgradePresenter>, StaffCount> shown{};
  // Entries without a card give empty handles, which the refresh skips. The handler takes the
  // array by value, because it outlives this function.
  for (std::size_t i = 0; i < cards.size(); ++i) shown[i] = Weak<WorkerUpgradePresenter>(cards[i]);
  const auto refreshCards = [shown] {
    for (const Weak<WorkerUpgradePresenter>& card : shown)
      if (card) card->UpdateView();
  };
  openButton->onClick.Add(refreshCards);
  menu->workerTab->onClick.Add(refreshCards);
  // Offers hidden by their link node leave no gap in the column.
  auto& column = staffPage.GetNode().AddComponent<StackedRows>();
  // The same 30 and kRowGap that Offer uses, so with every row active a restack leaves the rows
  // where they were built.
  column.top = 30.0f;
  column.spacing = kRowGap;
  // Every staff row is listed, hidden ones too, so a row shown later takes its place in table
  // order.
  for (LevelUpButton* b : staff) column.rows.push_back(b->GetNode().GetComponent<RectTransform>());
}

}  // namespace cs
