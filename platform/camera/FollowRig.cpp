#include "platform/camera/FollowRig.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/scene/World.h"

namespace cs {

glm::vec3 FollowRig::DesiredPosition() const {
  if (const Node* t = target.Get()) return t->Position() + offset;
  return GetNode().Position();
}

void FollowRig::Snap() {
  if (target.Get() == nullptr) return;
  GetNode().SetPosition(DesiredPosition());
  Aim();
  _snapNext = false;
}

void FollowRig::Step(float dt) {
  if (target.Get() == nullptr) return;
  if (_snapNext || smoothTime <= 0.0f) {
    Snap();
    return;
  }
  const float k = 1.0f - std::exp(-dt / smoothTime);
  Node& node = GetNode();
  node.SetPosition(glm::mix(node.Position(), DesiredPosition(), k));
  Aim();
}

void FollowRig::Aim() {
  if (!lookAtTarget) return;
  if (const Node* t = target.Get()) GetNode().LookAt(t->Position() + lookOffset);
}

void FollowRig::OnEnable() {
  _snapNext = true;
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->AddRig(*this);
}

void FollowRig::OnDisable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->RemoveRig(*this);
}

}  // namespace cs
