// UnpackingService: the unpacking station as the staff see it. The station (a work station, above
// the characters) implements it and registers itself as Main() while it lives; a staff member
// reads there whether the station is taken, claims it before walking over, and learns whether
// there is work left.
//
// There is one station per shop. Main() reads empty while there is none (a scene without a
// station, or once it is gone); the registration lives in the process context.
#pragma once
#include "platform/scene/Object.h"

namespace cs {

class Node;
class Worker;

class UnpackingService {
 public:
  /// The shop's station, or nullptr while there is none.
  static UnpackingService* Main();
  /// Makes `station` the shop's station (nullptr clears it).
  static void SetMain(UnpackingService* station);

  /// The worker at the station (the player already during its invite second), or nullptr.
  virtual Worker* CurrentWorker() const = 0;
  /// The staff member that has claimed the station and is walking to it, or nullptr.
  virtual Worker* ReserveWorker() const = 0;
  virtual void SetReserveWorker(Worker* worker) = 0;
  /// Cardboard boxes waiting in the station's queues.
  virtual int MyItemCount() const = 0;
  /// A box is on the tray.
  virtual bool IsSelectItem() const = 0;
  /// A box is on the tray and the stock box of its goods is full.
  virtual bool IsSelectItemFull() const = 0;
  /// Where staff walk to when they come to unpack (may be absent).
  virtual Node* EntryPoint() const = 0;

  /// The station's liveness token (it is a scene object), so that Weak<UnpackingService> works.
  virtual detail::LifeToken* Token() const = 0;

 protected:
  ~UnpackingService() = default;
};

}  // namespace cs
