#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/RecastApi.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

// The crowd gives every agent a corridor of 256 polygons and needs a path shorter than that.
constexpr int kMaxPathPolys = 250;
constexpr std::size_t kMaxCornerCount = 128;
constexpr int kMaxCorners = static_cast<int>(kMaxCornerCount);
constexpr int kQueryNodes = 2048;
// The crowd slows an agent down as it nears its goal and only gets within about a centimetre;
// this close counts as arrived even with no stopping distance.
constexpr float kArrivalTolerance = 0.05f;
// A node further than this from where its agent last put it was moved by code.
constexpr float kMovedByCode = 1e-3f;
constexpr float kMinTurnSpeed = 0.05f;  // m/s; slower than this the facing is left alone
constexpr unsigned char kAvoidanceType = 0;
// Half extents (m) of the first, small box searched around a destination (plus the mesh's climb
// height upward and downward). Its answer stands whenever the point found is no further away than
// this: every polygon that could be nearer then overlaps the small box too.
constexpr float kNearSearch = 0.5f;

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

void SetZero(float* v) { v[0] = v[1] = v[2] = 0.0f; }

}  // namespace

struct NavigationSystem::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  // Which connected part of the mesh each polygon of the tile belongs to: a target in another
  // part cannot be reached, and the nearest point of the walker's own part is used instead.
  std::vector<int> component;
  std::array<dtPolyRef, kMaxPathPolys> path{};
  std::array<float, kMaxCornerCount * 3> corners{};
  std::array<unsigned char, kMaxCornerCount> cornerFlags{};
  std::array<dtPolyRef, kMaxCornerCount> cornerRefs{};

  ~Impl() { Free(); }

  void Free() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    component.clear();
  }

  const dtMeshTile* Tile() const { return static_cast<const dtNavMesh*>(mesh)->getTile(0); }

  void FindComponents() {
    const dtMeshTile* tile = Tile();
    const int count = tile->header->polyCount;
    component.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> stack;
    int next = 0;
    for (int seed = 0; seed < count; ++seed) {
      if (component[static_cast<std::size_t>(seed)] >= 0) continue;
      component[static_cast<std::size_t>(seed)] = next;
      stack.push_back(seed);
      while (!stack.empty()) {
        const int ip = stack.back();
        stack.pop_back();
        for (unsigned int k = tile->polys[ip].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
          const int neighbour = static_cast<int>(mesh->decodePolyIdPoly(tile->links[k].ref));
          if (neighbour < count && component[static_cast<std::size_t>(neighbour)] < 0) {
            component[static_cast<std::size_t>(neighbour)] = next;
            stack.push_back(neighbour);
          }
        }
      }
      ++next;
    }
  }

  int ComponentOf(dtPolyRef ref) const {
    const unsigned int ip = mesh->decodePolyIdPoly(ref);
    return ip < component.size() ? component[ip] : -1;
  }

  bool Nearest(const glm::vec3& p, const glm::vec3& extents, dtPolyRef& ref, float* nearest) const {
    ref = 0;
    const float center[3] = {p.x, p.y, p.z};
    const float ext[3] = {extents.x, extents.y, extents.z};
    const dtStatus status = query->findNearestPoly(center, ext, &filter, &ref, nearest);
    return dtStatusSucceed(status) && ref != 0;
  }

  // Nearest within `extents`, searching a small box first: a destination on or next to the mesh
  // (a step ahead of a walker, a shelf's front) is answered without the polygons of the whole box.
  // The small box gives the same polygon as the full one: the distance measure is the query's own
  // (height above a polygon less the climb height, else straight distance), and any polygon nearer
  // than the one found lies inside the small box, where the query visits polygons in the same order.
  bool NearestDestination(const glm::vec3& p, const glm::vec3& extents, dtPolyRef& ref, float* nearest) const {
    const float climb = Tile()->header->walkableClimb;
    const glm::vec3 small(kNearSearch, kNearSearch + climb, kNearSearch);
    if (glm::all(glm::lessThan(small, extents))) {
      ref = 0;
      const float center[3] = {p.x, p.y, p.z};
      const float ext[3] = {small.x, small.y, small.z};
      bool over = false;
      if (dtStatusSucceed(query->findNearestPoly(center, ext, &filter, &ref, nearest, &over)) && ref != 0) {
        float distance = 0;
        if (over) {
          distance = std::max(0.0f, std::abs(p.y - nearest[1]) - climb);
        } else {
          distance = glm::distance(p, ToVec(nearest));
        }
        if (distance <= kNearSearch) return true;
      }
    }
    return Nearest(p, extents, ref, nearest);
  }

  // The point of the given connected part nearest to `target`.
  bool NearestInComponent(int part, const float* target, dtPolyRef& ref, float* nearest) const {
    const dtMeshTile* tile = Tile();
    const dtPolyRef base = mesh->getPolyRefBase(tile);
    float best = std::numeric_limits<float>::max();
    ref = 0;
    for (int ip = 0; ip < tile->header->polyCount; ++ip) {
      if (component[static_cast<std::size_t>(ip)] != part || tile->polys[ip].getType() != DT_POLYTYPE_GROUND) continue;
      float p[3];
      bool over = false;
      const dtPolyRef candidate = base | static_cast<dtPolyRef>(ip);
      if (dtStatusFailed(query->closestPointOnPoly(candidate, target, p, &over))) continue;
      const float d = dtVdistSqr(p, target);
      if (d < best) {
        best = d;
        ref = candidate;
        dtVcopy(nearest, p);
      }
    }
    return ref != 0;
  }

  // A path of polygons into `path`; `end` becomes the point actually reached: the target itself,
  // or the nearest reachable point when the target lies in a part that cannot be walked to.
  bool PolyPath(dtPolyRef startRef, const float* startPos, dtPolyRef endRef, const float* endPos, float* end,
                int& npath) {
    npath = 0;
    dtVcopy(end, endPos);
    const int part = ComponentOf(startRef);
    if (part != ComponentOf(endRef) && !NearestInComponent(part, endPos, endRef, end)) return false;
    const dtStatus status =
        query->findPath(startRef, endRef, startPos, end, &filter, path.data(), &npath, kMaxPathPolys);
    if (dtStatusFailed(status) || npath == 0) return false;
    if (path[static_cast<std::size_t>(npath - 1)] != endRef) {
      // Longer than the corridor holds (or the search ran out of nodes): walk as far as it goes.
      bool over = false;
      const float wanted[3] = {end[0], end[1], end[2]};
      if (dtStatusFailed(query->closestPointOnPoly(path[static_cast<std::size_t>(npath - 1)], wanted, end, &over)))
        return false;
    }
    return true;
  }

  // Corners of the funnelled path into `corners`; returns the count.
  int Straight(const float* startPos, const float* endPos, const dtPolyRef* polys, int npolys) {
    int n = 0;
    query->findStraightPath(startPos, endPos, polys, npolys, corners.data(), cornerFlags.data(), cornerRefs.data(), &n,
                            kMaxCorners, 0);
    return n;
  }

  float StraightLength(int n, const float* endPos) const {
    float length = 0;
    for (int i = 1; i < n; ++i)
      length += dtVdist(&corners[static_cast<std::size_t>(i - 1) * 3], &corners[static_cast<std::size_t>(i) * 3]);
    // A path with more corners than the buffer: the rest counts as a straight line.
    if (n == kMaxCorners) length += dtVdist(&corners[static_cast<std::size_t>(n - 1) * 3], endPos);
    return length;
  }
};

NavigationSystem::NavigationSystem(World& world, NavMeshSettings settings)
    : _world(world), _settings(settings), _impl(std::make_unique<Impl>()) {
  _agents.reserve(static_cast<std::size_t>(std::max(settings.maxAgents, 0)));
}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : _agents) {
    a->_system = nullptr;
    a->_registryIndex = -1;
    a->_crowdIndex = -1;
    a->_hasPath = false;
  }
}

void NavigationSystem::SetSettings(const NavMeshSettings& settings) {
  _settings = settings;
  _dirty = true;
}

bool NavigationSystem::IsBuilt() const { return _impl->crowd != nullptr; }

int NavigationSystem::CrowdAgentCount() const {
  int n = 0;
  for (const NavMeshAgent* a : _agents) n += a->_crowdIndex >= 0 ? 1 : 0;
  return n;
}

// ---- building -----------------------------------------------------------------------------

bool NavigationSystem::Build() {
  const auto started = std::chrono::steady_clock::now();
  _dirty = false;

  NavMeshBuilder builder;
  std::vector<NavFloor*> floors;
  std::vector<NavObstacle*> obstacles;
  _world.FindComponents(floors);
  _world.FindComponents(obstacles);
  int floorCount = 0, obstacleCount = 0;
  for (NavFloor* f : floors) {
    if (!f->IsActiveAndEnabled()) continue;
    builder.AddFloorQuad(f->TopFace());
    ++floorCount;
  }
  for (NavObstacle* o : obstacles) {
    if (!o->IsActiveAndEnabled()) continue;
    builder.AddObstacle(o->Corners());
    ++obstacleCount;
  }

  // The agents leave the old crowd; they remember where they were going.
  for (NavMeshAgent* a : _agents) a->_crowdIndex = -1;
  _impl->Free();

  _lastBuild = BuildStats{};
  _lastBuild.floors = floorCount;
  _lastBuild.obstacles = obstacleCount;
  NavMeshBuilder::Result result;
  bool ok = builder.HasFloor() && builder.Build(_settings, result);
  if (builder.HasFloor() && !ok) Log::Warn("navigation mesh not built: {}", result.error);

  if (ok) {
    _impl->mesh = dtAllocNavMesh();
    if (_impl->mesh == nullptr || dtStatusFailed(_impl->mesh->init(result.data, result.size, DT_TILE_FREE_DATA))) {
      NavMeshBuilder::FreeData(result.data);  // a tile that was not added is still ours
      Log::Warn("navigation mesh not built: the tile could not be loaded");
      ok = false;
    }
  }
  if (ok) {
    _impl->query = dtAllocNavMeshQuery();
    _impl->crowd = dtAllocCrowd();
    float maxRadius = _settings.agentRadius;
    for (const NavMeshAgent* a : _agents) maxRadius = std::max(maxRadius, a->radius);
    ok = _impl->query != nullptr && _impl->crowd != nullptr &&
         dtStatusSucceed(_impl->query->init(_impl->mesh, kQueryNodes)) &&
         _impl->crowd->init(std::max(_settings.maxAgents, 1), maxRadius, _impl->mesh);
    if (!ok) Log::Warn("navigation mesh not built: out of memory for the crowd");
    if (ok) _impl->FindComponents();
  }
  if (!ok) {
    _impl->Free();
  } else {
    // Avoidance configurations from cheap to thorough; agents use the cheapest, which steers a
    // shop's crowd well enough and keeps 60 agents well inside the frame budget.
    dtObstacleAvoidanceParams params = *_impl->crowd->getObstacleAvoidanceParams(0);
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
      params.velBias = 0.5f;
      params.adaptiveDivs = presets[i][0];
      params.adaptiveRings = presets[i][1];
      params.adaptiveDepth = presets[i][2];
      _impl->crowd->setObstacleAvoidanceParams(i, &params);
    }
    _lastBuild.polygons = result.polygons;
    _lastBuild.vertices = result.vertices;
    _lastBuild.cellSize = result.cellSize;
    for (NavMeshAgent* a : _agents) {
      const bool hadPath = a->_hasPath;
      const glm::vec3 destination = a->_destination;
      AddToCrowd(*a);
      if (hadPath && a->_crowdIndex >= 0) AgentSetDestination(*a, destination);
    }
  }
  for (NavMeshAgent* a : _agents) {
    if (a->_crowdIndex < 0) a->_hasPath = false;
  }
  _lastBuild.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return ok;
}

void NavigationSystem::OnSceneLoaded(World&) { Build(); }

// ---- queries ------------------------------------------------------------------------------

bool NavigationSystem::FindNearestPoint(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& onMesh) const {
  if (_impl->query == nullptr) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  if (!_impl->Nearest(point, halfExtents, ref, nearest)) return false;
  onMesh = ToVec(nearest);
  return true;
}

bool NavigationSystem::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (_impl->query == nullptr) return false;
  Impl& im = *_impl;
  dtPolyRef startRef = 0, endRef = 0;
  float startPos[3], endPos[3], reached[3];
  int npath = 0;
  if (!im.NearestDestination(from, _settings.destinationExtents, startRef, startPos) ||
      !im.NearestDestination(to, _settings.destinationExtents, endRef, endPos) ||
      !im.PolyPath(startRef, startPos, endRef, endPos, reached, npath)) {
    return false;
  }
  const int n = im.Straight(startPos, reached, im.path.data(), npath);
  for (int i = 0; i < n; ++i) corners.push_back(ToVec(&im.corners[static_cast<std::size_t>(i) * 3]));
  return n > 0;
}

// ---- agents: membership -------------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent& agent) {
  agent._system = this;
  agent._registryIndex = static_cast<int>(_agents.size());
  _agents.push_back(&agent);
  agent._destination = agent._lastWritten = agent.GetNode().Position();
  agent._hasPath = false;
  agent._wasStopped = agent.isStopped;
  AddToCrowd(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  RemoveFromCrowd(agent);
  const int index = agent._registryIndex;
  if (index >= 0 && index < static_cast<int>(_agents.size()) && _agents[static_cast<std::size_t>(index)] == &agent) {
    _agents[static_cast<std::size_t>(index)] = _agents.back();
    _agents[static_cast<std::size_t>(index)]->_registryIndex = index;
    _agents.pop_back();
  }
  agent._registryIndex = -1;
  agent._system = nullptr;
  agent._hasPath = false;
}

static dtCrowdAgentParams ParamsOf(NavMeshAgent& agent, bool finalApproach) {
  dtCrowdAgentParams p{};
  p.radius = std::max(agent.radius, 0.01f);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  p.maxSpeed = std::max(agent.speed, 0.0f);
  p.collisionQueryRange = std::max(p.radius * 6.0f, 1.0f);
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS;
  // Avoidance keeps an agent a radius away from the mesh's edges, which already stand a radius
  // off the walls: a goal on an edge or in a corner could never be reached. On the last stretch
  // the agent walks straight in; the crowd still keeps agents from overlapping.
  if (!finalApproach) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = kAvoidanceType;
  p.queryFilterType = 0;
  p.userData = &agent;
  return p;
}

void NavigationSystem::AddToCrowd(NavMeshAgent& agent) {
  agent._lastWritten = agent.GetNode().Position();
  agent._hasPath = false;
  agent._requestCurrent = false;
  agent._finalApproach = false;
  agent._remainingValid = false;
  if (_impl->crowd == nullptr) return;
  dtPolyRef ref = 0;
  float nearest[3];
  if (!_impl->Nearest(agent._lastWritten, _settings.placementExtents, ref, nearest)) return;
  const dtCrowdAgentParams params = ParamsOf(agent, agent._finalApproach);
  const int index = _impl->crowd->addAgent(nearest, &params);
  if (index < 0) {
    Log::Warn("navigation: the crowd is full ({} agents); \"{}\" stays off the mesh", _settings.maxAgents,
              agent.GetNode().Name());
    return;
  }
  agent._crowdIndex = index;
  agent._destination = ToVec(nearest);
  agent._pushedSpeed = agent.speed;
  agent._pushedAcceleration = agent.acceleration;
  agent._pushedRadius = agent.radius;
  agent._pushedHeight = agent.height;
  agent._pushedFinalApproach = agent._finalApproach;
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent& agent) {
  if (agent._crowdIndex >= 0 && _impl->crowd != nullptr) _impl->crowd->removeAgent(agent._crowdIndex);
  agent._crowdIndex = -1;
  agent._hasPath = false;
  agent._requestCurrent = false;
  agent._remainingValid = false;
}

void NavigationSystem::PushAgentParams(NavMeshAgent& agent) {
  if (agent.speed == agent._pushedSpeed && agent.acceleration == agent._pushedAcceleration &&
      agent.radius == agent._pushedRadius && agent.height == agent._pushedHeight &&
      agent._finalApproach == agent._pushedFinalApproach) {
    return;
  }
  const dtCrowdAgentParams params = ParamsOf(agent, agent._finalApproach);
  _impl->crowd->updateAgentParameters(agent._crowdIndex, &params);
  agent._pushedSpeed = agent.speed;
  agent._pushedAcceleration = agent.acceleration;
  agent._pushedRadius = agent.radius;
  agent._pushedHeight = agent.height;
  agent._pushedFinalApproach = agent._finalApproach;
}

void NavigationSystem::SyncAgentFromNode(NavMeshAgent& agent) {
  const glm::vec3 p = agent.GetNode().Position();
  const glm::vec3 d = p - agent._lastWritten;
  if (glm::dot(d, d) <= kMovedByCode * kMovedByCode) return;
  if (agent._crowdIndex < 0) {
    AddToCrowd(agent);  // off the mesh until now: perhaps the new place is on it
    return;
  }
  if (!AgentWarp(agent, p, true)) {
    // Moved off the mesh: the agent leaves the crowd until its node is put back near the mesh.
    RemoveFromCrowd(agent);
    agent._lastWritten = p;
  }
}

// ---- agents: walking ----------------------------------------------------------------------

bool NavigationSystem::AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target) {
  if (_impl->crowd == nullptr) return false;
  SyncAgentFromNode(agent);
  if (agent._crowdIndex < 0) return false;
  Impl& im = *_impl;
  dtCrowdAgent* ag = im.crowd->getEditableAgent(agent._crowdIndex);
  if (ag == nullptr || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
  if (agent._requestCurrent && target == agent._requested) {
    // Still on its way there: the corridor the crowd keeps is that path.
    if (agent._hasPath && ag->targetState == DT_CROWDAGENT_TARGET_VALID) return true;
    // Arrived from it and still standing within its stopping distance: a new path would only
    // make it arrive again.
    if (!agent._hasPath &&
        dtVdist(ag->npos, &agent._destination.x) <= std::max(agent.stoppingDistance, kArrivalTolerance))
      return true;
  }
  dtPolyRef endRef = 0;
  float endPos[3], reached[3];
  int npath = 0;
  const dtPolyRef startRef = ag->corridor.getFirstPoly();
  if (startRef == 0 || !im.NearestDestination(target, _settings.destinationExtents, endRef, endPos) ||
      !im.PolyPath(startRef, ag->npos, endRef, endPos, reached, npath)) {
    return false;
  }
  // The crowd would look for the path over the next frames; the path is already known, so it is
  // handed over as the agent's corridor and the request marked as answered.
  const dtPolyRef lastRef = im.path[static_cast<std::size_t>(npath - 1)];
  im.crowd->requestMoveTarget(agent._crowdIndex, lastRef, reached);
  ag->corridor.reset(startRef, ag->npos);
  ag->corridor.setCorridor(reached, im.path.data(), npath);
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplanTime = 0;
  ag->partial = false;
  agent._destination = ToVec(reached);
  agent._hasPath = true;
  agent._requested = target;
  agent._requestCurrent = true;
  agent._remainingValid = false;
  // A destination already within the last stretch (the player steering a short way ahead, every
  // frame) is walked to straight: avoidance would be switched on for a step each time and its
  // coarse velocity sampling would skew the walk off the line.
  const float length = im.StraightLength(im.Straight(ag->npos, reached, im.path.data(), npath), reached);
  agent._finalApproach = length <= agent.stoppingDistance + agent.radius * 2.0f;
  PushAgentParams(agent);
  return true;
}

bool NavigationSystem::AgentWarp(NavMeshAgent& agent, const glm::vec3& position, bool keepDestination) {
  if (_impl->crowd == nullptr) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  if (!_impl->Nearest(position, _settings.placementExtents, ref, nearest)) return false;
  const bool hadPath = agent._hasPath;
  const glm::vec3 destination = agent._destination;
  if (agent._crowdIndex >= 0) _impl->crowd->removeAgent(agent._crowdIndex);
  agent._crowdIndex = -1;
  agent.GetNode().SetPosition(ToVec(nearest));
  AddToCrowd(agent);
  if (agent._crowdIndex < 0) return false;
  if (keepDestination && hadPath) AgentSetDestination(agent, destination);
  return true;
}

void NavigationSystem::AgentResetPath(NavMeshAgent& agent) {
  if (agent._crowdIndex >= 0) _impl->crowd->resetMoveTarget(agent._crowdIndex);
  agent._hasPath = false;
  agent._requestCurrent = false;
  agent._remainingValid = false;
}

bool NavigationSystem::AgentIsOnMesh(const NavMeshAgent& agent) const {
  if (agent._crowdIndex < 0 || _impl->crowd == nullptr) return false;
  const dtCrowdAgent* ag = _impl->crowd->getAgent(agent._crowdIndex);
  return ag != nullptr && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

float NavigationSystem::AgentRemainingDistance(const NavMeshAgent& agent) const {
  if (!agent._hasPath || agent._crowdIndex < 0) return 0.0f;
  if (agent._remainingValid && agent._remainingStep == _step) return agent._remaining;
  Impl& im = *_impl;
  const dtCrowdAgent* ag = im.crowd->getAgent(agent._crowdIndex);
  float length = 0;
  const float dest[3] = {agent._destination.x, agent._destination.y, agent._destination.z};
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
    const int n = im.Straight(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount());
    length = im.StraightLength(n, ag->corridor.getTarget());
  } else {
    // Held by isStopped: the crowd has let go of the corridor, so the rest is looked up afresh.
    dtPolyRef endRef = 0;
    float endPos[3], reached[3];
    int npath = 0;
    if (im.Nearest(agent._destination, _settings.placementExtents, endRef, endPos) &&
        im.PolyPath(ag->corridor.getFirstPoly(), ag->npos, endRef, endPos, reached, npath)) {
      length = im.StraightLength(im.Straight(ag->npos, reached, im.path.data(), npath), reached);
    } else {
      length = dtVdist(ag->npos, dest);
    }
  }
  agent._remaining = length;
  agent._remainingStep = _step;
  agent._remainingValid = true;
  return length;
}

std::size_t NavigationSystem::AgentPathCorners(const NavMeshAgent& agent, std::vector<glm::vec3>& out) const {
  out.clear();
  if (!agent._hasPath || agent._crowdIndex < 0) return 0;
  Impl& im = *_impl;
  const dtCrowdAgent* ag = im.crowd->getAgent(agent._crowdIndex);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
    const int n = im.Straight(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount());
    for (int i = 0; i < n; ++i) out.push_back(ToVec(&im.corners[static_cast<std::size_t>(i) * 3]));
    return out.size();
  }
  FindPath(ToVec(ag->npos), agent._destination, out);
  return out.size();
}

glm::vec3 NavigationSystem::AgentVelocity(const NavMeshAgent& agent) const {
  if (agent._crowdIndex < 0) return glm::vec3(0.0f);
  return ToVec(_impl->crowd->getAgent(agent._crowdIndex)->vel);
}

void NavigationSystem::AgentSetVelocity(NavMeshAgent& agent, const glm::vec3& velocity) {
  if (agent._crowdIndex < 0) return;
  dtCrowdAgent* ag = _impl->crowd->getEditableAgent(agent._crowdIndex);
  ag->vel[0] = velocity.x;
  ag->vel[1] = velocity.y;
  ag->vel[2] = velocity.z;
}

glm::vec3 NavigationSystem::AgentPosition(const NavMeshAgent& agent) const {
  if (agent._crowdIndex < 0) return agent.GetNode().Position();
  return ToVec(_impl->crowd->getAgent(agent._crowdIndex)->npos);
}

// ---- the agents phase ---------------------------------------------------------------------

void NavigationSystem::CheckArrival(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = _impl->crowd->getAgent(agent._crowdIndex);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  float distance = 0;
  if (ag->ncorners == 0) {
    distance = dtVdist(ag->npos, ag->targetPos);
  } else if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
    distance = dtVdist(ag->npos, ag->cornerVerts);
    for (std::ptrdiff_t i = 1; i < ag->ncorners; ++i)
      distance += dtVdist(ag->cornerVerts + (i - 1) * 3, ag->cornerVerts + i * 3);
  } else {
    return;  // the end is more than a few corners away
  }
  if (distance <= std::max(agent.stoppingDistance, kArrivalTolerance)) {
    Arrive(agent);
  } else if (!agent._finalApproach && distance <= agent.stoppingDistance + agent.radius * 2.0f) {
    agent._finalApproach = true;
    PushAgentParams(agent);
  }
}

void NavigationSystem::Arrive(NavMeshAgent& agent) {
  _impl->crowd->resetMoveTarget(agent._crowdIndex);
  dtCrowdAgent* ag = _impl->crowd->getEditableAgent(agent._crowdIndex);
  SetZero(ag->vel);
  SetZero(ag->nvel);
  SetZero(ag->dvel);
  agent._hasPath = false;
  agent._remainingValid = false;
  agent._finalApproach = false;
  PushAgentParams(agent);
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = _impl->crowd->getAgent(agent._crowdIndex);
  Node& node = agent.GetNode();
  node.SetPosition(ToVec(ag->npos));
  agent._lastWritten = node.Position();
  if (!agent.updateRotation) return;
  const float vx = ag->vel[0], vz = ag->vel[2];
  if (vx * vx + vz * vz < kMinTurnSpeed * kMinTurnSpeed) return;
  const glm::vec3 forward = node.Forward();
  const float current = std::atan2(forward.x, forward.z);
  const float wanted = std::atan2(vx, vz);
  float delta = std::remainder(wanted - current, glm::two_pi<float>());
  const float maxTurn = glm::radians(std::max(agent.angularSpeed, 0.0f)) * dt;
  delta = std::clamp(delta, -maxTurn, maxTurn);
  node.SetRotation(glm::angleAxis(current + delta, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void NavigationSystem::OnAfterUpdate(World&, float dt) {
  if (_dirty && _settings.rebuildOnChange) Build();
  if (_impl->crowd == nullptr || dt <= 0.0f) return;

  for (NavMeshAgent* a : _agents) {
    SyncAgentFromNode(*a);
    if (a->_crowdIndex < 0) continue;
    PushAgentParams(*a);
    if (a->isStopped) {
      if (_impl->crowd->getAgent(a->_crowdIndex)->targetState != DT_CROWDAGENT_TARGET_NONE)
        _impl->crowd->resetMoveTarget(a->_crowdIndex);
    } else if (a->_wasStopped && a->_hasPath) {
      AgentSetDestination(*a, a->_destination);
    }
    a->_wasStopped = a->isStopped;
  }

  const int steps = std::max(1, static_cast<int>(std::ceil(dt / std::max(_settings.maxStep, 1e-3f) - 1e-4f)));
  const float h = dt / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) {
    _impl->crowd->update(h, nullptr);
    for (NavMeshAgent* a : _agents) {
      if (a->_crowdIndex >= 0 && a->_hasPath && !a->isStopped) CheckArrival(*a);
    }
  }
  ++_step;
  for (NavMeshAgent* a : _agents) {
    if (a->_crowdIndex >= 0) WriteBack(*a, dt);
  }
}

}  // namespace cs
