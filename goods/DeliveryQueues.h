// DeliveryQueues: where the truck drops the cardboard boxes it brings, one queue per goods kind.
// The unpacking station implements it; the truck sees nothing else of the station.
#pragma once

namespace cs {

class Item;

class DeliveryQueues {
 public:
  /// The queue of goods kind `kind` is full (an unknown kind or a missing queue counts as full).
  virtual bool IsQueueFull(int kind) const = 0;
  /// Sends `item` into the queue of its kind (`myID`) in `duration` seconds; an item of no known
  /// kind goes back to its pool.
  virtual void AddBox(Item* item, float duration) = 0;

 protected:
  ~DeliveryQueues() = default;
};

}  // namespace cs
