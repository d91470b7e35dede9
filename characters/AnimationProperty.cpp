/*
 * Passes triggers and float, integer or bool values to the animator parameter named by
 * propertyName. The setters go through Target, which fills in a missing animator on first use, so
 * they do not depend on Awake having run.
 */
#include "characters/AnimationProperty.h"

#include "platform/animation/Animator.h"
#include "platform/scene/Node.h"

namespace cs {

void AnimationProperty::Awake() { Target(); }

const AnimatorRef& AnimationProperty::Target() {
  if (!_searched) {
    // Set before searching, so a failed search is not repeated on later calls.
    _searched = true;
    if (!animator) {
      cs::Animator* found = GetNode().GetComponent<cs::Animator>();
      if (found == nullptr) found = GetNode().GetComponentInChildren<cs::Animator>(true);
      animator = AnimatorRef(found);
    }
  }
  return animator;
}

void AnimationProperty::SetTrigger() { Target().SetTrigger(std::string_view(propertyName)); }

void AnimationProperty::SetProperty(float value) { Target().SetFloat(std::string_view(propertyName), value); }

void AnimationProperty::SetProperty(int value) { Target().SetInteger(std::string_view(propertyName), value); }

void AnimationProperty::SetProperty(bool value) { Target().SetBool(std::string_view(propertyName), value); }

}  // namespace cs
