// UnpackingStateDump: the unpacking station's part of the state dump (see core/StateDump.h):
// "unpacking" (null without a station), its queues, tray and emptying box under "containers",
// and their goods counts ("queue", "tray", "emptying").
#pragma once

namespace cs {

class StateDump;
class World;

class UnpackingStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
};

}  // namespace cs
