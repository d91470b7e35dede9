/*
 * Moves a node after a target, with framing that depends on the screen's shape, a lead in the
 * direction of travel and a limit on the ground the view shows. Each step picks the framing,
 * updates the lead, eases the node towards the desired position and then aims it. Position and aim
 * both build on Followed, so lead and confinement shift them together. The first step with a
 * target after enabling snaps instead of easing.
 */
#include "platform/camera/FollowRig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"

namespace cs {

FollowRig::Framing FollowRig::FramingAt(float aspect) const {
  const Framing plain{offset, lookOffset, fieldOfView, {1.0f, 1.0f}, confined};
  // A portraitAspect of 0 or less turns the portrait framing off.
  if (!(portraitAspect > 0.0f) || !(aspect < landscapeAspect)) return plain;
  Framing tall = portrait;
  if (!(tall.fieldOfView > 0.0f)) tall.fieldOfView = fieldOfView;
  const float span = landscapeAspect - portraitAspect;
  // With portraitAspect 0.5 and landscapeAspect 1.5, an aspect of 1.0 gives t = 0.5, halfway
  // between the framings. Without a positive span, the portrait framing is used for every aspect
  // that gets here.
  const float t = span > 0.0f ? std::clamp((aspect - portraitAspect) / span, 0.0f, 1.0f) : 0.0f;
  if (t <= 0.0f) return tall;
  return {glm::mix(tall.offset, plain.offset, t), glm::mix(tall.lookOffset, plain.lookOffset, t),
          tall.fieldOfView + (plain.fieldOfView - tall.fieldOfView) * t, glm::mix(tall.leadScale, plain.leadScale, t),
          tall.confined + (plain.confined - tall.confined) * t};
}

void FollowRig::UpdateFraming() {
  const Camera* main = Camera::Main(GetWorld());
  _framing = FramingAt(main != nullptr ? main->Aspect() : landscapeAspect);
  // Without a field of view of its own, the rig leaves the one on the node's camera alone.
  if (!(fieldOfView > 0.0f)) return;
  Node& node = GetNode();
  // The virtual camera comes first because CameraSystem copies the winner's field of view onto the
  // main camera.
  if (auto* view = node.GetComponent<VirtualCamera>()) {
    view->fieldOfView = _framing.fieldOfView;
  } else if (auto* camera = node.GetComponent<Camera>()) {
    camera->fieldOfView = _framing.fieldOfView;
  }
}

glm::vec3 FollowRig::ScaledLead() const {
  if (_framing.leadScale == glm::vec2(1.0f)) return _lead;
  // The camera's heading on the ground, from where it sits to where it looks.
  glm::vec2 heading(_framing.lookOffset.x - _framing.offset.x, _framing.lookOffset.z - _framing.offset.z);
  const float length = glm::length(heading);
  heading = length > 1e-6f ? heading / length : glm::vec2(0.0f, 1.0f);
  // The heading turned a quarter to the right on the ground: (0, 1), which is +Z, gives (1, 0),
  // which is +X. The lead is split along these two axes, and each part gets its own scale.
  const glm::vec2 right(heading.y, -heading.x);
  const glm::vec2 lead(_lead.x, _lead.z);
  const glm::vec2 scaled =
      right * (glm::dot(lead, right) * _framing.leadScale.x) + heading * (glm::dot(lead, heading) * _framing.leadScale.y);
  return {scaled.x, 0.0f, scaled.y};
}

// Returns how far to slide the view along its heading so that the ground it shows at the top and
// bottom edges stays within confineNear..confineFar. Sliding keeps height and pitch, so both
// edges' ground hits move by the same amount. It is zero when there is no main camera, when the
// view has no horizontal heading or when the eye is not above the ground at y = 0.
glm::vec3 FollowRig::ConfineShift(const glm::vec3& followed) const {
  const float strength = std::clamp(_framing.confined, 0.0f, 1.0f);
  if (!confine || !(strength > 0.0f)) return glm::vec3(0.0f);
  const Camera* main = Camera::Main(GetWorld());
  if (main == nullptr) return glm::vec3(0.0f);
  const glm::vec3 eye = followed + _framing.offset;
  const glm::vec3 aim = followed + _framing.lookOffset - eye;
  const glm::vec2 ground(aim.x, aim.z);
  const float groundLength = glm::length(ground);
  if (!(groundLength > 1e-6f) || !(eye.y > 0.0f)) return glm::vec3(0.0f);
  const glm::vec2 heading = ground / groundLength;
  const float pitch = std::atan2(-aim.y, groundLength);  // below the horizon: positive
  const float fov = _framing.fieldOfView > 0.0f ? _framing.fieldOfView : main->fieldOfView;
  const float half = glm::radians(Camera::FitFieldOfView(fov, main->fitAspect, main->Aspect())) * 0.5f;
  const float along = glm::dot(glm::vec2(eye.x, eye.z), heading);
  // Where an edge at `angle` below the horizon meets the ground, along the heading.
  const auto reach = [&](float angle) { return along + eye.y * std::cos(angle) / std::sin(angle); };
  const float top = pitch - half, bottom = std::min(pitch + half, glm::pi<float>() - 1e-3f);
  // A top edge at or above the horizon never meets the ground, so only the near limit applies
  // then.
  const bool farSeen = top > 1e-3f;
  const float farHit = farSeen ? reach(top) : 0.0f;
  const float nearHit = reach(bottom);
  float shift = 0.0f;
  if (farSeen && farHit > confineFar) {
    shift = confineFar - farHit;
  } else if (nearHit < confineNear) {
    shift = confineNear - nearHit;
  }
  // A view deeper than the span cannot keep both: it sits in the middle.
  if (nearHit + shift < confineNear - 1e-4f || (farSeen && farHit + shift > confineFar + 1e-4f)) {
    // With a span of 0..20 and hits at 4 and 26, fixing the far edge shifts by -6 and puts the
    // near one at -2. The middle is -5, which overruns by 1 at both ends.
    shift = 0.5f * ((confineFar - farHit) + (confineNear - nearHit));
  }
  return glm::vec3(heading.x, 0.0f, heading.y) * (shift * strength);
}

glm::vec3 FollowRig::Followed() const {
  // Needs a target: callers check for one first.
  const glm::vec3 followed = target.Get()->Position() + ScaledLead();
  return followed + ConfineShift(followed);
}

glm::vec3 FollowRig::DesiredPosition() const {
  if (target.Get() != nullptr) return Followed() + _framing.offset;
  return GetNode().Position();
}

void FollowRig::Snap() {
  if (target.Get() == nullptr) return;
  UpdateFraming();
  // Cleared before DesiredPosition reads it, so the snap lands without any lead.
  _lead = glm::vec3(0.0f);
  _lastTargetPosition = target.Get()->Position();
  GetNode().SetPosition(DesiredPosition());
  Aim();
  _snapNext = false;
}

void FollowRig::UpdateLead(float dt) {
  const glm::vec3 now = target.Get()->Position();
  const glm::vec3 moved = now - _lastTargetPosition;
  // Stored before the early return, so the next step measures one step's movement only.
  _lastTargetPosition = now;
  if (!(lookAhead > 0.0f) || !(dt > 0.0f)) {
    _lead = glm::vec3(0.0f);
    return;
  }
  // The target's ground velocity times lookAhead seconds: 0.1 units in a dt of 0.02 with lookAhead
  // 0.5 asks for a lead of 2.5. Height is left out, so jumps don't push the view.
  glm::vec3 wanted = glm::vec3(moved.x, 0.0f, moved.z) * (lookAhead / dt);
  const float length = glm::length(wanted);
  if (length > maxLookAhead) wanted *= std::max(maxLookAhead, 0.0f) / length;
  const float k = lookAheadSmoothTime > 0.0f ? 1.0f - std::exp(-dt / lookAheadSmoothTime) : 1.0f;
  _lead += (wanted - _lead) * k;
}

void FollowRig::Step(float dt) {
  if (target.Get() == nullptr) return;
  // Checked after the target, so a pending snap waits until there is one.
  if (_snapNext) {
    Snap();
    return;
  }
  UpdateFraming();
  UpdateLead(dt);
  if (smoothTime <= 0.0f) {
    GetNode().SetPosition(DesiredPosition());
    Aim();
    return;
  }
  // Exponential easing makes the pace independent of the frame rate: two steps of dt / 2 close the
  // same share of a fixed gap as one of dt, about 63% when dt equals smoothTime.
  const float k = 1.0f - std::exp(-dt / smoothTime);
  Node& node = GetNode();
  node.SetPosition(glm::mix(node.Position(), DesiredPosition(), k));
  Aim();
}

void FollowRig::Aim() {
  if (!lookAtTarget) return;
  // Turns from where the node is now, so it must run after the position is set.
  if (target.Get() != nullptr) GetNode().LookAt(Followed() + _framing.lookOffset);
}

void FollowRig::OnEnable() {
  _snapNext = true;
  // Sets the field of view at once, before the first step.
  UpdateFraming();
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->AddRig(*this);
}

void FollowRig::OnDisable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->RemoveRig(*this);
}

}  // namespace cs
