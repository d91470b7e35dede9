// PlayerStateDump: the player's part of the state dump (see core/StateDump.h): "player" (null
// without one), its carried box under "containers"."carried" and that box's goods ("carried").
#pragma once

namespace cs {

class StateDump;
class World;

class PlayerStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
};

}  // namespace cs
