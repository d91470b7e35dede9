// NavMeshBuilder: turns floor faces and obstacle boxes into the data of one navigation tile.
//
// Internal to the navigation system. The floors are rasterised as walkable triangles; obstacle
// footprints are marked unwalkable on the compact heightfield before it is eroded by the agent
// radius, then the usual contour → polygon → detail steps produce the tile. The whole floor is
// one tile: a shop is a few hundred cells across, and one tile keeps paths free of tile seams.
//
// Build hands back the tile data allocated by the library's allocator; the caller passes it on
// to the navigation mesh (which frees it) or frees it with FreeData.
#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshSettings.h"

namespace cs {

class NavMeshBuilder {
 public:
  struct Result {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    int vertices = 0;
    float cellSize = 0;  ///< the cell size used (coarser than asked when the floor was too big)
    int gridWidth = 0, gridDepth = 0;
    std::string error;  ///< why the build failed, empty on success
  };

  /// A walkable face, its corners wound so that its normal points up.
  void AddFloorQuad(const std::array<glm::vec3, 4>& corners);
  void AddObstacle(const std::array<glm::vec3, 8>& corners);
  bool HasFloor() const { return !_tris.empty(); }
  std::size_t ObstacleCount() const { return _obstacles.size(); }

  bool Build(const NavMeshSettings& settings, Result& out) const;
  static void FreeData(unsigned char* data);

 private:
  struct Obstacle {
    glm::vec3 boxMin, boxMax;
    std::array<glm::vec2, 8> hull;
    int hullCount = 0;
    bool axisAligned = true;
  };

  std::vector<float> _verts;  // x, y, z per vertex
  std::vector<int> _tris;
  // The largest floor's height: the voxel grid is aligned so that this height is exact.
  float _refHeight = 0, _refArea = -1;
  std::vector<Obstacle> _obstacles;
};

}  // namespace cs
