// ShopGrowth: what the shop's money buys on the floor — the purchase zones in their chain, the
// job board, and the tuners that turn the shop's growth into capacity and shoppers.
//
// The chain (first prices; the saved defaults in LevelValues):
//   at start    shelf B with stock box B (apples, 400) · register 2 (800) · plants (300)
//   shelf B  →  shelf C with stock box C (milk, 1200) · shelf A's top board (600)
//   shelf C  →  the fruit stand (1500)
//   register 2 → register 3 (2500), chained by the register manager (the zones stand below their
//               registers until the additions manager detaches them)
// A zone lies on the aisle in front of what it unlocks, which pops up out of the floor once bought.
// Bought shelves and stock boxes join the delivery and the shopping at once (the truck brings a
// kind whose stock box is open; shoppers and staff use open shelves). Shelf A's top board raises
// the shelf's capacity from 16 to 24. The plants and the fruit stand are decoration that draws
// shoppers: each sets its shopper flag (-1 before) to 0 when bought.
//
// The shopper tuner watches the market levels, the staff work levels and every zone's bought flag
// (a purchase re-tunes), and counts the hired staff and the decoration flags. It is built after
// the game root, so a purchase has set its flag before the tuner sees the bought flag change.
//
// The job board stands in the back yard by the staff's waiting spots: standing on it for the
// invite second opens the upgrade menu.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace cs {

class AdditiveManager;
class AdditiveObject;
class CustomerLevelTuner;
class ItemShelves;
class JobBoard;
class LevelValues;
class Node;
class UpgradeMenu;
class World;

class ShopGrowth {
 public:
  /// Where the job board stands (world; the back yard's east side).
  static constexpr glm::vec3 kJobBoard{7.0f, 0.0f, 1.5f};
  /// Capacity of shelf A once its top board is bought.
  static constexpr int kShelfATopCapacity = 24;

  /// The zones, in the additions manager's order.
  enum Zone { ShelfB, ShelfC, Register2, Register3, ShelfATop, Plants, FruitStand, ZoneCount };

  /// What the zones unlock (set by the scene before Build; an absent one skips its zone).
  struct Refs {
    Node* shelfB = nullptr;
    Node* stockB = nullptr;
    Node* shelfC = nullptr;
    Node* stockC = nullptr;
    ItemShelves* shelfA = nullptr;
    /// Registers 2 and 3: their zones are built below them (for the register manager's chain).
    Node* register2 = nullptr;
    Node* register3 = nullptr;
    /// Their money piles, shown with them.
    Node* pile2 = nullptr;
    Node* pile3 = nullptr;
    UpgradeMenu* menu = nullptr;
  };

  AdditiveManager* additiveManager = nullptr;
  CustomerLevelTuner* tuner = nullptr;
  JobBoard* jobBoard = nullptr;
  std::array<AdditiveObject*, ZoneCount> zones{};

  /// Builds everything under `root` (a built tree, after the game root's node).
  void Build(World& world, Node& root, const LevelValues& values, const Refs& refs);
};

}  // namespace cs
