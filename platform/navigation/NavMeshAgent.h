// NavMeshAgent: a character that walks on the navigation mesh, steered by destinations.
//
// While enabled and active the agent is one of the NavigationSystem's crowd: each frame, in the
// world's agents phase after Update (scaled time), the crowd walks it along its path at up to
// `speed`, changing velocity by at most `acceleration`, keeps it clear of other agents, and
// moves its node there (and, with updateRotation, turns the node's yaw toward where it walks at
// up to `angularSpeed`). Paths are found when SetDestination is called, so a new path's
// corners and remaining distance can be read at once; PathPending() is always false.
//
// Arrival: when the remaining path distance falls to stoppingDistance (or to a few centimetres)
// the agent stops where it stands and drops the path; from then on HasPath() is false and
// RemainingDistance() is 0 until the next SetDestination. Others may still nudge it aside.
//
// Moving the node: Warp(p) is how code teleports an agent (it drops the path). Code that moves the
// node itself (SetPosition, a tween, a new parent) is followed too: before the agent next moves,
// or when it is next given a destination, it is placed at the node's new position and walks on
// to its destination from there. While disabled the agent is out of the crowd, does not move its
// node and forgets its path; enabling it again places it where its node stands.
//
// Units: metres, seconds, degrees; Y is up. The public fields are read every frame.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class NavigationSystem;

class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;             ///< maximum speed, m/s
  float acceleration = 8.0f;      ///< maximum change of velocity, m/s²
  float angularSpeed = 360.0f;    ///< maximum turn of the node with updateRotation, degrees/s
  float stoppingDistance = 0.0f;  ///< m of remaining path at which the agent counts as arrived and stops
  float radius = 0.4f;            ///< m, for keeping clear of other agents
  float height = 1.8f;            ///< m
  bool updateRotation = true;     ///< turn the node (yaw only) toward its velocity
  bool isStopped = false;         ///< holds still while keeping its destination; walks on when cleared

  /// Finds a path to `target` (to the nearest reachable mesh point when `target` is off the mesh
  /// or cut off) and starts walking it. Returns false, changing nothing, when the agent is not on
  /// the mesh or no mesh lies within NavMeshSettings::destinationExtents of `target`. Asking again
  /// for the destination the agent walks to, or stands at, keeps the path it has and searches
  /// nothing, so it can be called every frame.
  bool SetDestination(const glm::vec3& target);
  /// Where the agent walks to: the mesh point chosen for the last accepted destination (its own
  /// position before any).
  const glm::vec3& Destination() const { return _destination; }
  /// Places the agent and its node at the mesh point nearest `position` at once, dropping the
  /// path. Returns false, changing nothing, when the agent is disabled or no mesh is near.
  bool Warp(const glm::vec3& position);
  /// Enabled, in the crowd and standing on the mesh.
  bool IsOnNavMesh() const;
  bool HasPath() const { return _hasPath; }
  bool PathPending() const { return false; }
  /// Stops walking and forgets the destination (the agent slows down at its acceleration).
  void ResetPath();
  /// Distance left along the path's corners (m); 0 without a path (arrived, reset, never set).
  float RemainingDistance() const;
  /// The corners of the rest of the path, the agent's position first; empty without a path.
  /// Returns the number of corners.
  std::size_t PathCorners(std::vector<glm::vec3>& out) const;
  /// A path from the agent's position to `target` without walking it (see NavigationSystem::FindPath).
  /// Works while disabled too, from the node's position: an agent used only for paths (the
  /// guiding arrow) can stay out of the crowd, where it would shove whoever it follows.
  bool CalculatePath(const glm::vec3& target, std::vector<glm::vec3>& corners) const;
  /// The velocity the crowd moves the agent with (m/s); zero off the mesh.
  glm::vec3 Velocity() const;
  /// Overrides the current velocity; the agent steers on from it toward its path.
  void SetVelocity(const glm::vec3& velocity);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;

  NavigationSystem* _system = nullptr;
  int _registryIndex = -1;  // place in the system's list of registered agents
  int _crowdIndex = -1;     // slot in the crowd, -1 when not in it
  glm::vec3 _destination{0.0f};
  glm::vec3 _lastWritten{0.0f};  // the node position the agent last set (or was placed at)
  bool _hasPath = false;
  bool _wasStopped = false;
  bool _finalApproach = false;  // within reach of the goal: walks straight in
  // The last destination asked for, while the agent still walks to it or stands where it arrived
  // from it: asking for it again changes nothing, so it is not looked up again.
  glm::vec3 _requested{0.0f};
  bool _requestCurrent = false;
  // Parameters as last handed to the crowd, to notice field changes.
  float _pushedSpeed = -1, _pushedAcceleration = -1, _pushedRadius = -1, _pushedHeight = -1;
  bool _pushedFinalApproach = false;
  mutable float _remaining = 0;
  mutable std::uint32_t _remainingStep = 0;
  mutable bool _remainingValid = false;
};

}  // namespace cs
