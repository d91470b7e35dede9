// CharacterStateDump: the walking characters' part of the state dump (see core/StateDump.h):
// "characters" (every character in play — player, staff, shoppers — with what it does and whether
// it is stuck on its way), "stuck" (how many are), and the staff's carried boxes under
// "containers"."staffCarried", whose goods count as "carried".
#pragma once

namespace cs {

class StateDump;
class World;

class CharacterStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
};

}  // namespace cs
