// ShopStateDump: the state dump of the shop (format: docs/headless.md) — the shop's own part
// ("version", "time", "frames", "scene", the idle goods in the pools) and then each subsystem's
// section, in the order listed in ShopStateDump.cpp. A new subsystem adds its section there.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace cs {

class StateDump;
class World;

class ShopStateDump {
 public:
  /// The snapshot of `world`.
  static nlohmann::json Write(const World& world);

 private:
  static void WriteShop(const World& world, StateDump& dump);
};

}  // namespace cs
