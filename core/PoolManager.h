// PoolManager: object pools keyed by template name for what the game makes and discards in large
// numbers (goods pieces, money pieces, cardboard boxes, shoppers).
//
// A copy carries its template's name, which is how it finds its pool. Idle copies are parked
// inactive under the pool's holder (a root named like the pool that survives scene loads) and are
// handed out first in, first out; new ones are built by TemplateRegistry under the holder, woken,
// then set to the requested active state. A copy destroyed while idle is silently dropped. A pool
// whose holder is gone starts again, empty, in the world of the next call. State lives in the
// process context; steady-state InstantiateObject/RePool allocate nothing.
#pragma once
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace cs {

class World;

class PoolManager {
 public:
  /// Makes sure the pool of `original` holds at least `count` idle copies; never removes any.
  static void InitQueueArray(const Node& original, int count);
  static void InitQueueArray(const Component& original, int count) { InitQueueArray(original.GetNode(), count); }

  /// Takes the oldest idle copy of `original`'s pool and makes it active or inactive as asked.
  /// With an empty pool it makes a new copy when `isAutoNew` is true, and returns nullptr otherwise.
  static Node* InstantiateObject(const Node& original, bool active, bool isAutoNew);
  /// As above, handing back the copy's component of the template's type.
  template <class T>
    requires std::derived_from<T, Component>
  static T* InstantiateObject(const T& original, bool active, bool isAutoNew);

  /// Parks `obj` inactive under the holder of the pool named like its node and queues it (once,
  /// however often it is returned). A name that matches no pool opens a new pool of that name.
  static void RePool(Node& obj);
  static void RePool(Component& obj) { RePool(obj.GetNode()); }

  /// Forgets every idle copy; holders, their children and the pool names stay.
  static void ResetAllQueues();

  /// Idle copies queued in the pool `poolName` (0 for an unknown pool).
  static std::size_t IdleCount(std::string_view poolName);
  /// The holder node of `poolName`, or nullptr when there is no such pool (or it was destroyed).
  static Node* Holder(std::string_view poolName);

 private:
  struct Pool;
  struct State;
  static State& GetState();
  static Pool& Check(std::string_view queueName, World& world);
  static Node& NewObject(std::string_view queueName, Pool& pool, bool active);
  static Node* Dequeue(bool isAutoNew, Pool& pool, std::string_view queueName);
};

template <class T>
  requires std::derived_from<T, Component>
T* PoolManager::InstantiateObject(const T& original, bool active, bool isAutoNew) {
  Node* copy = InstantiateObject(original.GetNode(), active, isAutoNew);
  if (copy == nullptr) return nullptr;
  if (T* c = copy->GetComponent<T>()) return c;
  RePool(*copy);
  throw std::logic_error("template \"" + original.GetNode().Name() +
                         "\": its builder makes a copy without the template's component");
}

}  // namespace cs
