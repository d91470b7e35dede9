// CustomerStateDump: the shoppers' part of the state dump (see core/StateDump.h): "shoppers" —
// the manager's counts and every shopper in the shop with its mode, position, list, the entry
// it looks for, its carried pieces and its register — and the goods they carry ("shopper").
#pragma once

namespace cs {

class StateDump;
class World;

class CustomerStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
  /// The name of a shopper mode ("FirstMove" … "Disable", "None" for others).
  static const char* ModeName(int mode);
};

}  // namespace cs
