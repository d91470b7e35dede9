// MeshButton: a 3D button in the scene (the register's answer buttons). Tapping its collider
// presses it: OnClick emits once and, when an animator is set, the animator's "PushTrigger" fires.
//
// A tap is a primary-pointer press in this frame whose ray from the main camera meets
// `myCollider` first within 100 units, among the colliders on `myCollider`'s own layer (so a
// button hidden behind another button is not pressed through it). A press that misses, or meets
// the collider only farther away, does nothing. Push() presses from code (the staff automation).
//
// The press animation's subscription ends with the button's node. The button reads the world's
// Input and PhysicsWorld; without them it is only pressed through Push(). A tap costs one ray cast
// and allocates nothing.
#pragma once
#include "platform/animation/AnimatorRef.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Component.h"

namespace cs {

class Collider;

class MeshButton : public Component {
 public:
  /// Parameter id of the press trigger "PushTrigger".
  static constexpr int AnimationIDPush = Animator::StringToHash("PushTrigger");
  /// Farthest distance (world units) at which a tap reaches the button.
  static constexpr float TapDistance = 100.0f;

  // ---- editor-set ----
  /// The area that reacts to taps.
  Collider* myCollider = nullptr;
  /// Plays the press animation; may be empty.
  AnimatorRef animator;

  /// Emits once per press.
  Signal OnClick;

  /// Emits OnClick.
  void Push() { OnClick.Fire(); }

  void Awake() override;
  void Update() override;
};

}  // namespace cs
