// AnimationProperty: one named parameter of an animator, set by whoever holds this component.
//
// The characters keep three of them (walk speed, carrying flag, mode number) and other scene
// objects may use it too. `propertyName` names the animator parameter; each setter writes that
// parameter and does nothing while no animator is set (or once it has been destroyed: the
// reference is weak). When the scene sets no animator, one is looked for on this node and then
// below it, the way the editor would have wired it — once, at Awake or at the first setter call if
// that comes earlier (a character may set its mode before this component has woken); it never
// adds one.
//
// Per call: the name is hashed (no allocation once the animator knows the parameter).
#pragma once
#include <string>

#include "platform/animation/AnimatorRef.h"
#include "platform/scene/Component.h"

namespace cs {

class Animator;

class AnimationProperty : public Component {
 public:
  // ---- editor-set ----
  /// The animator whose parameter is set; may stay empty.
  AnimatorRef animator;
  /// The parameter's name.
  std::string propertyName;

  cs::Animator* Animator() const { return animator.Get(); }
  void SetAnimator(cs::Animator* target) {
    animator = AnimatorRef(target);
    _searched = true;
  }

  /// Fires the trigger parameter.
  void SetTrigger();
  void SetProperty(float value);
  void SetProperty(int value);
  void SetProperty(bool value);

  void Awake() override;

 private:
  /// The animator to write to, looking it up once if the scene set none.
  const AnimatorRef& Target();

  bool _searched = false;
};

}  // namespace cs
