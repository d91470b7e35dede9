/*
 * The component does no path finding itself: requests go through _system, and while that is null
 * they come back as false, zero or an empty list. Enabling looks the system up in the world and
 * registers the agent; disabling and destruction go through the stored pointer.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"

namespace cs {

void NavMeshAgent::OnEnable() {
  if (auto* nav = GetWorld().GetSystem<NavigationSystem>()) nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (_system != nullptr) _system->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
  if (_system != nullptr) _system->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  return _system != nullptr && _system->AgentSetDestination(*this, target);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  return _system != nullptr && _system->AgentWarp(*this, position, false);
}

bool NavMeshAgent::IsOnNavMesh() const { return _system != nullptr && _system->AgentIsOnMesh(*this); }

// The flag is cleared here as well, so HasPath() turns false even when there is no system to ask.
void NavMeshAgent::ResetPath() {
  if (_system != nullptr) _system->AgentResetPath(*this);
  _hasPath = false;
}

float NavMeshAgent::RemainingDistance() const {
  return _system != nullptr ? _system->AgentRemainingDistance(*this) : 0.0f;
}

// `out` is emptied without a system too, so a vector reused by the caller does not keep corners of
// an older path.
std::size_t NavMeshAgent::PathCorners(std::vector<glm::vec3>& out) const {
  if (_system == nullptr) {
    out.clear();
    return 0;
  }
  return _system->AgentPathCorners(*this, out);
}

// A registered agent starts from its crowd position rather than from its node.
bool NavMeshAgent::CalculatePath(const glm::vec3& target, std::vector<glm::vec3>& corners) const {
  if (_system != nullptr) return _system->FindPath(_system->AgentPosition(*this), target, corners);
  // Out of the crowd: from where the node stands.
  if (auto* nav = GetWorld().GetSystem<NavigationSystem>()) return nav->FindPath(GetNode().Position(), target, corners);
  corners.clear();
  return false;
}

glm::vec3 NavMeshAgent::Velocity() const {
  return _system != nullptr ? _system->AgentVelocity(*this) : glm::vec3(0.0f);
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
  if (_system != nullptr) _system->AgentSetVelocity(*this, velocity);
}

}  // namespace cs
