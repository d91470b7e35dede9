// GoodsStateDump: the goods' part of the state dump (see core/StateDump.h): the stock boxes and
// shelves ("containers"."stock", "shelves"), the truck ("truck", "containers"."truck") and their
// goods counts ("stock", "shelf", "truck", and "toStock" for pieces rising from an opened box
// into a stock box). The helpers describe any container for the sections
// of higher folders.
#pragma once
#include <array>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "goods/GoodsKinds.h"

namespace cs {

class ItemBox;
class StateDump;
class TruckBox;
class World;

class GoodsStateDump {
 public:
  using KindCounts = std::array<int, kGoodsKinds>;

  static void Write(const World& world, StateDump& dump);

  /// Adds the box's items to `counts` by their kind (items of no known kind are left out).
  static void CountKinds(const ItemBox& box, KindCounts& counts);
  /// The goods inside the cardboard boxes that `box` holds, by kind.
  static KindCounts CardboardGoods(const ItemBox& box);
  /// {"name", "kind", "active", "count", "capacity", "kinds"} of a container.
  static nlohmann::json Container(const std::string& name, const ItemBox& box);
  /// A cardboard box as a container, or null.
  static nlohmann::json Cardboard(const TruckBox* box);
  /// [x, y, z].
  static nlohmann::json Vec(const glm::vec3& p);
};

}  // namespace cs
