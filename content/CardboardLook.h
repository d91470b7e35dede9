// CardboardLook: the moving parts of a delivered cardboard box — the tape across its lid and the
// two lid flaps — driven by the box's animator parameters.
//
// At wake it adds a pose step to `animator`: the float "Time" (0..1, the tape-cutting progress the
// unpacking station sets) shortens the tape from its left end, and the trigger "OpenTrigger" swings
// both flaps open over `openSeconds`. Every time the box comes out of the pool (OnEnable) the tape
// is whole again, the flaps closed and both parameters cleared, so a reused box looks new.
// The nodes are children of the box; all references live as long as the box.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class Animator;
class Node;

class CardboardLook : public Component {
 public:
  // ---- editor-set ----
  Animator* animator = nullptr;
  /// Pivot at the tape's left end; its local x scale is the part still uncut.
  Node* tape = nullptr;
  /// Hinged at the front and back edges of the lid; they turn about local x.
  Node* frontFlap = nullptr;
  Node* backFlap = nullptr;
  float openSeconds = 0.35f;
  float openDegrees = 125.0f;

  void Awake() override;
  void OnEnable() override;

 private:
  void Pose(Animator& a, float dt);

  float _open = 0.0f;
  bool _opening = false;
};

}  // namespace cs
