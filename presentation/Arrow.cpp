#include "presentation/Arrow.h"

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Node.h"

namespace cs {

void Arrow::Awake() { _corners.reserve(64); }

void Arrow::SetTarget(Node* value) {
  target = value;
  const bool active = target != nullptr && !hideFlag;
  GetNode().SetActive(active);
  if (active && nav != nullptr && nav->IsOnNavMesh()) nav->SetDestination(target->Position());
}

void Arrow::Hide() {
  GetNode().SetActive(false);
  hideFlag = true;
}

void Arrow::Visible() {
  hideFlag = false;
  GetNode().SetActive(target != nullptr);
}

void Arrow::ShowObject(bool shown) {
  if (arrowObject != nullptr && arrowObject->ActiveSelf() != shown) arrowObject->SetActive(shown);
}

void Arrow::LateUpdate() {
  _pathLength = 0.0f;
  if (target == nullptr) {
    ShowObject(false);
    return;
  }
  Node& self = GetNode();
  if (parent != nullptr) {
    const glm::vec3 from = parent->Position();
    // A warp when the agent walks in the crowd; an agent kept out of it just goes with the node.
    if (nav == nullptr || !nav->Warp(from)) self.SetPosition(from);
  }
  _corners.clear();
  const bool found = nav != nullptr && nav->CalculatePath(target->Position(), _corners);
  if (!found || _corners.size() < 2) {
    ShowObject(false);
    return;
  }
  ShowObject(true);
  const glm::vec3 at = self.Position();
  const glm::vec3 bend{_corners[1].x, at.y, _corners[1].z};
  if (glm::length(glm::vec2(bend.x - at.x, bend.z - at.z)) > 1e-4f) self.LookAt(bend);
  float length = 0.0f;
  for (std::size_t i = 1; i < _corners.size(); ++i) length += glm::distance(_corners[i - 1], _corners[i]);
  _pathLength = length;
  // Never below zero: inside the stopping distance the arrow is gone, not turned inside out.
  const float s = std::clamp(length - nav->stoppingDistance, 0.0f, 1.0f);
  if (arrowObject != nullptr) arrowObject->SetLocalScale(glm::vec3(s));
}

}  // namespace cs
