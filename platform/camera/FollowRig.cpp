#include "platform/camera/FollowRig.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/scene/World.h"

namespace cs {

glm::vec3 FollowRig::DesiredPosition() const {
  if (const Node* t = target.Get()) return t->Position() + _lead + offset;
  return GetNode().Position();
}

void FollowRig::Snap() {
  if (target.Get() == nullptr) return;
  _lead = glm::vec3(0.0f);
  _lastTargetPosition = target.Get()->Position();
  GetNode().SetPosition(DesiredPosition());
  Aim();
  _snapNext = false;
}

void FollowRig::UpdateLead(float dt) {
  const glm::vec3 now = target.Get()->Position();
  const glm::vec3 moved = now - _lastTargetPosition;
  _lastTargetPosition = now;
  if (!(lookAhead > 0.0f) || !(dt > 0.0f)) {
    _lead = glm::vec3(0.0f);
    return;
  }
  glm::vec3 wanted = glm::vec3(moved.x, 0.0f, moved.z) * (lookAhead / dt);
  const float length = glm::length(wanted);
  if (length > maxLookAhead) wanted *= std::max(maxLookAhead, 0.0f) / length;
  const float k = lookAheadSmoothTime > 0.0f ? 1.0f - std::exp(-dt / lookAheadSmoothTime) : 1.0f;
  _lead += (wanted - _lead) * k;
}

void FollowRig::Step(float dt) {
  if (target.Get() == nullptr) return;
  if (_snapNext) {
    Snap();
    return;
  }
  UpdateLead(dt);
  if (smoothTime <= 0.0f) {
    GetNode().SetPosition(DesiredPosition());
    Aim();
    return;
  }
  const float k = 1.0f - std::exp(-dt / smoothTime);
  Node& node = GetNode();
  node.SetPosition(glm::mix(node.Position(), DesiredPosition(), k));
  Aim();
}

void FollowRig::Aim() {
  if (!lookAtTarget) return;
  if (const Node* t = target.Get()) GetNode().LookAt(t->Position() + _lead + lookOffset);
}

void FollowRig::OnEnable() {
  _snapNext = true;
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->AddRig(*this);
}

void FollowRig::OnDisable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->RemoveRig(*this);
}

}  // namespace cs
