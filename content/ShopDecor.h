// ShopDecor: what dresses the shop without taking part in the game: the floor's tiles, the joints
// of the yard's concrete, potted plants, posters on the side walls, a stack of baskets by the
// door and the goods signs hung at the shelves (the walls' own dressing is ShopWalls). Nothing here collides or carves the navigation mesh (the numbers are in
// ShopLayout::Decor); each sign hangs under its shelf's node, so it shows with the shelf.
#pragma once
#include <array>

#include "goods/GoodsKinds.h"

namespace cs {

class Node;
class World;

class ShopDecor {
 public:
  static void Build(World& world, Node& root, const std::array<Node*, kGoodsKinds>& shelves);
};

}  // namespace cs
