// AnimatorRef: the animator a game component drives, which may be absent.
//
// Scene data often leaves an animator unset (an optional press animation), and an animator may
// be destroyed with its node before the component that drives it. Every operation of an empty or
// dangling reference does nothing; reads give 0 / false. Holds a weak handle, so it never keeps
// an animator alive and never dangles.
#pragma once
#include <string_view>

#include "platform/animation/Animator.h"

namespace cs {

class AnimatorRef {
 public:
  AnimatorRef() = default;
  AnimatorRef(std::nullptr_t) {}
  AnimatorRef(Animator* animator) : _animator(animator) {}
  AnimatorRef(Animator& animator) : _animator(&animator) {}

  Animator* Get() const { return _animator.Get(); }
  Animator* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  template <class NameOrId>
  void SetFloat(NameOrId p, float v) const {
    if (Animator* a = Get()) a->SetFloat(p, v);
  }
  template <class NameOrId>
  void SetInteger(NameOrId p, int v) const {
    if (Animator* a = Get()) a->SetInteger(p, v);
  }
  template <class NameOrId>
  void SetBool(NameOrId p, bool v) const {
    if (Animator* a = Get()) a->SetBool(p, v);
  }
  template <class NameOrId>
  void SetTrigger(NameOrId p) const {
    if (Animator* a = Get()) a->SetTrigger(p);
  }
  template <class NameOrId>
  void ResetTrigger(NameOrId p) const {
    if (Animator* a = Get()) a->ResetTrigger(p);
  }
  template <class NameOrId>
  float GetFloat(NameOrId p) const {
    const Animator* a = Get();
    return a != nullptr ? a->GetFloat(p) : 0.0f;
  }
  template <class NameOrId>
  int GetInteger(NameOrId p) const {
    const Animator* a = Get();
    return a != nullptr ? a->GetInteger(p) : 0;
  }
  template <class NameOrId>
  bool GetBool(NameOrId p) const {
    const Animator* a = Get();
    return a != nullptr && a->GetBool(p);
  }
  void SetSpeed(float speed) const {
    if (Animator* a = Get()) a->speed = speed;
  }
  /// The animator's speed, 0 when there is none.
  float Speed() const {
    const Animator* a = Get();
    return a != nullptr ? a->speed : 0.0f;
  }
  bool Play(std::string_view clipName, float normalizedTime = 0.0f) const {
    Animator* a = Get();
    return a != nullptr && a->Play(clipName, normalizedTime);
  }

 private:
  Weak<Animator> _animator;
};

}  // namespace cs
