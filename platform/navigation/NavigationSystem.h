// NavigationSystem: the shop's navigation mesh, the crowd of agents walking on it and path queries.
//
// The mesh is built from the NavFloor and NavObstacle components of the scene (see their
// headers): automatically after every scene load, at the next frame's agents phase when a floor or
// obstacle is enabled or disabled (NavMeshSettings::rebuildOnChange), or on demand with Build()
// after spawning a scene by hand. A rebuild keeps the agents: each is put back where its node
// stands and walks on to its destination.
//
// Agents (NavMeshAgent) join the crowd while they are enabled and active. Once a frame, in the
// world's agents phase after Update (OnAfterUpdate, scaled time), the crowd steers every agent
// along its path, avoids the others and moves the agents' nodes. Paths are found at once when a
// destination is set, so nothing is ever pending.
//
// Queries take caller-owned buffers and return a status. Units: metres, seconds; Y is up. The
// system belongs to one world (add it with world.AddSystem<NavigationSystem>(world)); the
// path-finding library stays behind a pimpl so no game header sees it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/WorldSystem.h"

namespace cs {

class NavMeshAgent;
class World;

class NavigationSystem final : public WorldSystem {
 public:
  struct BuildStats {
    int polygons = 0;
    int vertices = 0;
    int floors = 0;
    int obstacles = 0;
    float cellSize = 0;  ///< m, as used (coarser than asked for an oversized floor)
    double milliseconds = 0;
  };

  explicit NavigationSystem(World& world, NavMeshSettings settings = {});
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  const NavMeshSettings& Settings() const { return _settings; }
  /// Takes effect at the next build (marks the mesh for one).
  void SetSettings(const NavMeshSettings& settings);

  /// Builds the mesh from the active floors and obstacles now and puts every agent back on it.
  /// Returns false (and leaves no mesh) when there is no floor or nothing walkable is left.
  bool Build();
  bool IsBuilt() const;
  /// Asks for a rebuild before agents next move (floors and obstacles call this when they change).
  void MarkDirty() { _dirty = true; }
  bool IsDirty() const { return _dirty; }
  const BuildStats& LastBuild() const { return _lastBuild; }

  /// The walking path from `from` to `to` as corners, `from`'s nearest mesh point first. A `to`
  /// off the mesh, or in a part that cannot be reached, ends the path at the nearest point that
  /// can. Returns false and leaves `corners` empty when either end has no mesh within
  /// NavMeshSettings::destinationExtents.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
  /// The nearest point of the mesh within `halfExtents` of `point`.
  bool FindNearestPoint(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& onMesh) const;

  /// Agents currently in the crowd (enabled and placed on the mesh).
  int CrowdAgentCount() const;

  void OnAfterUpdate(World& world, float dt) override;
  void OnSceneLoaded(World& world) override;

 private:
  friend class NavMeshAgent;
  struct Impl;

  // Called by NavMeshAgent.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target);
  bool AgentWarp(NavMeshAgent& agent, const glm::vec3& position, bool keepDestination);
  void AgentResetPath(NavMeshAgent& agent);
  bool AgentIsOnMesh(const NavMeshAgent& agent) const;
  float AgentRemainingDistance(const NavMeshAgent& agent) const;
  std::size_t AgentPathCorners(const NavMeshAgent& agent, std::vector<glm::vec3>& out) const;
  glm::vec3 AgentVelocity(const NavMeshAgent& agent) const;
  void AgentSetVelocity(NavMeshAgent& agent, const glm::vec3& velocity);
  glm::vec3 AgentPosition(const NavMeshAgent& agent) const;

  void AddToCrowd(NavMeshAgent& agent);
  void RemoveFromCrowd(NavMeshAgent& agent);
  void SyncAgentFromNode(NavMeshAgent& agent);
  void PushAgentParams(NavMeshAgent& agent);
  void CheckArrival(NavMeshAgent& agent);
  void Arrive(NavMeshAgent& agent);
  void WriteBack(NavMeshAgent& agent, float dt);

  World& _world;
  NavMeshSettings _settings;
  std::unique_ptr<Impl> _impl;
  std::vector<NavMeshAgent*> _agents;  // registered (enabled) agents, in or out of the crowd
  BuildStats _lastBuild;
  bool _dirty = false;
  std::uint32_t _step = 0;  // counts crowd updates; agents' cached distances are valid for one
};

}  // namespace cs
