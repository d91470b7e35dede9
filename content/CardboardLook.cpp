/*
 * Poses a cardboard box from its animator: the "Time" float shortens the tape, and the
 * "OpenTrigger" trigger starts a timed swing of both flaps.
 */
#include "content/CardboardLook.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/audio/SoundMixer.h"
#include "platform/scene/World.h"
#include "platform/scene/Node.h"

namespace cs {

namespace {
constexpr int kTimeId = Animator::StringToHash("Time");
constexpr int kOpenId = Animator::StringToHash("OpenTrigger");
}  // namespace

void CardboardLook::Awake() {
  if (animator != nullptr) {
    animator->AddPoseStep([this](Animator& a, float dt) { Pose(a, dt); });
  }
}

// The trigger is cleared before the zero-time Pose; otherwise a stale one would start the opening
// again and play the cut sound.
void CardboardLook::OnEnable() {
  _open = 0.0f;
  _opening = false;
  if (animator != nullptr) {
    animator->SetFloat(kTimeId, 0.0f);
    animator->ResetTrigger(kOpenId);
    Pose(*animator, 0.0f);
  }
}

void CardboardLook::Pose(Animator& a, float dt) {
  if (a.ConsumeTrigger(kOpenId)) {
    _opening = true;
    if (SoundMixer* mixer = a.GetWorld().GetSystem<SoundMixer>()) mixer->Play(SoundEffect::TapeCut);
  }
  // The floor on openSeconds avoids dividing by zero; at 0, a 0.016 s step gives 16, capped to 1.
  if (_opening && _open < 1.0f) _open = std::min(1.0f, _open + dt / std::max(openSeconds, 1e-3f));
  const float uncut = 1.0f - std::clamp(a.GetFloat(kTimeId), 0.0f, 1.0f);
  if (tape != nullptr) {
    // A fully cut tape disappears instead of shrinking to a zero scale.
    tape->SetActive(uncut > 0.02f);
    tape->SetLocalScale({std::max(uncut, 0.02f), 1.0f, 1.0f});
  }
  // Opposite signs turn the flaps in opposite directions.
  const float angle = _open * openDegrees;
  if (frontFlap != nullptr) frontFlap->SetLocalEulerAngles({-angle, 0.0f, 0.0f});
  if (backFlap != nullptr) backFlap->SetLocalEulerAngles({angle, 0.0f, 0.0f});
}

}  // namespace cs
