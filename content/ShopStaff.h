// ShopStaff: the shop's five staff members, built into the shop scene — back staff 1–3 (unpacking
// and shelving, levelled by BackWork1–3 / BackSpeed1–3) and front staff 1–2 (a register each,
// levelled by FrontWork1–2).
//
// Each stands by at its spot of ShopLayout::Staff, wears the staff uniform (orange shirt, navy
// apron and cap, so it reads apart from the player's blue and green and from the shoppers),
// carries a box of the tuning table's maxStackCount and has the gauge above its head. Its work
// and speed levels are the saved values BackWorkerNWork / BackWorkerNSpeed and
// FrontWorkerNWork / FrontWorkerNSpeed; a work level below 0 (the saved default) keeps it hidden
// until it is hired.
#pragma once
#include <array>

#include "content/ShopLayout.h"

namespace cs {

class AIWorker;
class LevelValues;
class Node;
class World;

class ShopStaff {
 public:
  std::array<AIWorker*, ShopLayout::Staff::kBackCount> back{};
  std::array<AIWorker*, ShopLayout::Staff::kFrontCount> front{};

  /// Builds the staff under `root` (a built tree) on the saved levels in `values`.
  static ShopStaff Build(World& world, Node& root, const LevelValues& values);
  /// Hires every staff member not hired yet (work level 0), as the upgrade menu would.
  void HireAll() const;
};

}  // namespace cs
