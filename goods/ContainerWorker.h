// ContainerWorker: what a container or pile of goods needs from a worker standing in its trigger
// area — the worker's event timer (the progress of the unit of work the container drives), the
// gauge above its head, and the box it carries. The worker class implements it; containers hold
// occupants as Weak<ContainerWorker> and never see the worker class.
//
// Event timer: a value in [0, 1]; writes are clamped, NaN writes ignored; complete at 1.0,
// near-complete at 0.7.
#pragma once
#include <functional>

#include "platform/scene/Object.h"

namespace cs {

class Collider;
class Item;
class ItemBox;

class ContainerWorker {
 public:
  /// Event timer value from which the work counts as complete / near-complete.
  static constexpr float CompleteTimer = 1.0f;
  static constexpr float NearCompleteTimer = 0.7f;

  /// The worker a trigger contact stands for: the worker's own collider when it names one (a
  /// worker may carry other colliders, which must not make it arrive or leave twice), else any
  /// collider on or below it or on its rigid body. None for every other collider.
  static ContainerWorker* FromCollider(const Collider& other);

  // ---- event timer ----
  virtual float EventTimer() const = 0;
  /// Stores `value` clamped into [0, 1]; NaN is ignored.
  virtual void SetEventTimer(float value) = 0;
  /// Adds `value` (may be negative), saturating at 0 and 1.
  virtual void SumEventTimer(float value) = 0;
  void ResetEventTimer() { SetEventTimer(0.0f); }
  bool IsCompleteTimer() const { return EventTimer() >= CompleteTimer; }
  bool IsNearCompleteTimer() const { return EventTimer() >= NearCompleteTimer; }

  // ---- gauge ----
  /// Shows (with goods icon `iconNumber`) or hides the gauge; nothing without one.
  virtual void SetGaugeActive(bool flag, int iconNumber) = 0;

  // ---- carried box ----
  /// The box the worker carries, or nullptr.
  virtual ItemBox* CarriedBox() const = 0;
  /// The carried box is full (false without a box).
  virtual bool IsBoxMax() const = 0;
  /// Items in the carried box (0 without a box).
  virtual int MyItemCount() const = 0;
  /// Takes the most recent item of goods kind `id` out of the carried box; nullptr when none.
  virtual Item* ItemPop(int id) = 0;
  /// Stacks `item` into the carried box with a jump of `seconds` (power 3); `action` runs when it
  /// has landed. nullptr is ignored; a worker without a box throws std::logic_error.
  virtual void StackItem(Item* item, std::function<void()> action, float seconds) = 0;

  /// The collider that stands for the worker in trigger contacts, or nullptr (any of its own).
  virtual const Collider* OwnCollider() const = 0;
  /// The worker's liveness token (it is a scene object), so that Weak<ContainerWorker> works.
  virtual detail::LifeToken* Token() const = 0;

 protected:
  ~ContainerWorker() = default;
};

}  // namespace cs
