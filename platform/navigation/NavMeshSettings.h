// NavMeshSettings: how the navigation mesh is built and how agents are placed on it.
//
// Units are metres, seconds and degrees; Y is up. The agent dimensions describe the largest
// character the mesh is made for: the walkable area is shrunk by agentRadius from every wall,
// edge and carved obstacle, so an agent of that radius never brushes them. Individual agents
// may be thinner (their own radius only matters for avoiding each other).
//
// The cell size sets the detail of the mesh: 0.1 m is a quarter of a character's radius, fine
// enough for aisles between shelves, and keeps a 30 × 30 m shop at 300 × 300 cells. Changing a
// setting takes effect at the next build.
#pragma once
#include <glm/glm.hpp>

namespace cs {

struct NavMeshSettings {
  float agentRadius = 0.4f;     ///< m; clearance kept from walls and obstacles
  float agentHeight = 1.8f;     ///< m; spaces lower than this are not walkable
  float agentMaxClimb = 0.4f;   ///< m; steps up to this height are walkable
  float agentMaxSlope = 45.0f;  ///< degrees
  float cellSize = 0.1f;        ///< m, horizontal voxel size
  float cellHeight = 0.05f;     ///< m, vertical voxel size
  /// Regions smaller than this (m²) are dropped: slivers left between obstacles are not worth a path.
  float minRegionArea = 0.5f;
  /// The largest number of cells a single build may use; a bigger floor gets coarser cells (with a warning).
  int maxCells = 4'000'000;

  /// Half extents (m) of the box searched around a destination or path end for the nearest
  /// point on the mesh: generous, so a target inside a shelf or just off the floor still works.
  glm::vec3 destinationExtents{5.0f, 3.0f, 5.0f};
  /// Half extents (m) of the box searched when an agent is placed (enabled, warped, moved by
  /// code): a character more than this off the mesh is not on it.
  glm::vec3 placementExtents{1.0f, 1.0f, 1.0f};

  /// Agents the crowd can hold at once; more are left off the mesh with a warning. 128 holds the
  /// shop's largest crowd (about 40 shoppers, 5 staff and the player; the guiding arrow's agent
  /// only asks for paths and stays out of it) more than twice over.
  int maxAgents = 128;
  /// Longest crowd step (s): a long frame (fast-forwarded time) is split so steering stays stable.
  float maxStep = 1.0f / 30.0f;
  /// Rebuild the mesh (before agents move) when a floor or obstacle is enabled or disabled.
  bool rebuildOnChange = true;
};

}  // namespace cs
