// CheckoutStateDump: the checkout's part of the state dump (see core/StateDump.h): "registers"
// (each register's worker, shopper, piece on the tray, answer and state), "queue" (the shoppers
// in line, head first, by shopper id), "money" (the player's money, each pile's saved value and
// pieces, and the book-keeping totals of the money check) and the goods on the registers' trays
// ("register": the piece being sold and any sold piece still rising).
#pragma once

namespace cs {

class StateDump;
class World;

class CheckoutStateDump {
 public:
  static void Write(const World& world, StateDump& dump);
};

}  // namespace cs
