// LevelValueStateDump: the saved values' part of the state dump (see core/StateDump.h): "saved",
// each bound level value of the level-value manager under its save key.
#pragma once

namespace cs {

class StateDump;
class World;

class LevelValueStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
};

}  // namespace cs
