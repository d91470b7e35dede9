// UpgradeMenuScreen: the upgrade menu as the shop shows it — a screen-overlay canvas laid out for
// 1080 x 1920 and scaled to the window (half by width, half by height, so it keeps its size on a
// landscape 1280 x 720 window and on a portrait phone alike) drawn above the HUD.
//
//   the open button   bottom right ("Upgrades"), with a badge while anything can be bought;
//   the panel         1000 x 1020 units in the middle over a dimmed screen that swallows taps
//                     (no steering through the menu): the tab row (Market, Staff, each with its
//                     badge; the chosen tab lit) with the close button, and below it the pages'
//                     holder — its background, then the two pages, the chosen one last;
//   a page            a column of offers, one per level-up button: the title, a line of what it
//                     does (with the current figure where one says something), and on the right
//                     the hire face, the level-up face (each with its price, covered grey while
//                     the money is short) or the MAX cover. A staff offer also holds its staff
//                     member's worker card: once hired, a "Speed" face left of the level-up face
//                     sells the walking-speed level (covered while short, MAX at the end).
// The market page sells the truck, the stock boxes' capacity, the shopper count and the prices;
// the staff page the five staff members' work levels (the back-yard staff and the cashiers).
// An offer whose `linkObject` is given is shown only while that node is active; the staff column
// closes up around the hidden ones (StackedRows).
#pragma once
#include <array>

namespace cs {

class Button;
class LevelUpButton;
class LevelValues;
class Node;
class UpgradeMenu;
class Worker;
class WorkerUpgradePresenter;
class World;

class UpgradeMenuScreen {
 public:
  /// The staff offers, in page order.
  enum Staff { Yard1, Yard2, Yard3, Cashier1, Cashier2, StaffCount };
  /// The market offers, in page order.
  enum Market { TruckOffer, StockOffer, ShopperOffer, PriceOffer, MarketCount };

  /// Nodes an offer is linked to (shown only while active); nullptr: always shown.
  std::array<Node*, StaffCount> staffLinks{};
  /// The staff member each staff offer's worker card upgrades; nullptr: no card.
  std::array<Worker*, StaffCount> staffWorkers{};

  UpgradeMenu* menu = nullptr;
  Node* panel = nullptr;
  Button* openButton = nullptr;
  std::array<LevelUpButton*, MarketCount> market{};
  std::array<LevelUpButton*, StaffCount> staff{};
  /// The worker cards (nullptr where no staff member was given).
  std::array<WorkerUpgradePresenter*, StaffCount> cards{};

  /// Builds the menu under `parent` (a built tree) for the scene's level values.
  void Build(World& world, Node& parent, const LevelValues& values);
};

}  // namespace cs
