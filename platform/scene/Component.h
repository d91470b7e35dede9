// Component: behaviour attached to one node.
//
// Lifecycle, in the order the world calls it:
//   fields are set by the builder → Awake (when the node is first active in the spawned scene)
//   → OnEnable → Start (once, before the component's first FixedUpdate/Update) → every frame
//   FixedUpdate / Update / LateUpdate while enabled and active → OnDisable → OnDestroy.
// Contact hooks (triggers, collisions) are called by the physics system during fixed steps.
//
// Only the frame hooks a class really overrides are scheduled: AddComponent<T> looks at T's
// members at compile time, so a component without Update costs the frame loop nothing.
// A class that must set up before others declares `static constexpr int kExecutionOrder = -100;`
// (lower runs earlier, in Awake, OnEnable, Start and the frame hooks alike; default 0).
#pragma once
#include <type_traits>

#include "platform/scene/Object.h"

namespace cs {

class Node;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  Node& GetNode() const { return *_node; }
  World& GetWorld() const;
  /// The frame's scaled delta time (the fixed step during FixedUpdate).
  float DeltaTime() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  /// Enabled and its node active in the spawned scene.
  bool IsActiveAndEnabled() const { return _live; }
  bool IsAwake() const { return _awoken; }
  /// Destroys this component at the end of the frame.
  void Destroy();

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  enum Callback : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

 protected:
  Component() = default;

 private:
  friend class Node;
  friend class World;

  Node* _node = nullptr;
  int _executionOrder = 0;
  unsigned _callbacks = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;            // OnEnable has run and OnDisable has not
  bool _startQueued = false;
  bool _destroyPending = false;
};

namespace detail {
template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}
// A class overrides a hook when the member it names is not Component's own.
// A class overrides a hook when the member it names is not Component's own; an inaccessible
// member can only be the class's own override.
#define CS_DETECT_HOOK(Hook, Bit)                                                        \
  if constexpr (requires { &T::Hook; }) {                                                \
    if constexpr (!std::is_same_v<decltype(&T::Hook), void (Component::*)()>) mask |= Bit; \
  } else {                                                                               \
    mask |= Bit;                                                                         \
  }
template <class T>
constexpr unsigned CallbacksOf() {
  unsigned mask = 0;
  CS_DETECT_HOOK(FixedUpdate, Component::kFixedUpdate)
  CS_DETECT_HOOK(Update, Component::kUpdate)
  CS_DETECT_HOOK(LateUpdate, Component::kLateUpdate)
  return mask;
}
#undef CS_DETECT_HOOK
}  // namespace detail

}  // namespace cs
