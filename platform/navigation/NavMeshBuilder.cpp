/*
 * Collects floor quads and obstacle boxes as plain geometry, then runs them through Recast's voxel
 * stages to make one Detour tile. The Add calls must come before Build, which only reads what they
 * gathered, so one builder can be built again with other settings. Inside Build the data passes
 * from triangles to heightfield, compact heightfield, regions, contours, polygons, detail mesh and
 * tile bytes. A stage that fails puts its reason in the result's error and ends the build.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/log/Log.h"
#include "platform/navigation/RecastApi.h"

namespace cs {

namespace {

// Forwards the library's warnings and errors to our log; progress messages are dropped.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    // A negative length would become a huge size_t, so it is clamped to zero first.
    Log::Warn("navigation mesh build: {}", std::string_view(msg, static_cast<std::size_t>(std::max(len, 0))));
  }
};

// Recast objects must go back through the library's matching free function, not delete. With these
// deleters in unique_ptr, Build can return early from any stage without leaking.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the points
// are in line. For (0,0), (1,0), (1,1) it is 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of up to eight points (monotone chain), counter-clockwise; returns the count.
int ConvexHull(std::array<glm::vec2, 8> pts, std::array<glm::vec2, 8>& hull) {
  std::sort(pts.begin(), pts.end(),
            [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::array<glm::vec2, 16> h{};
  int k = 0;
  for (int i = 0; i < 8; ++i) {
    // Popping on zero as well as on right turns drops collinear and repeated points. An upright
    // box needs this, since its eight corners project to four points, each twice.
    while (k >= 2 && Cross(h[static_cast<std::size_t>(k - 2)], h[static_cast<std::size_t>(k - 1)],
                           pts[static_cast<std::size_t>(i)]) <= 1e-9f)
      --k;
    h[static_cast<std::size_t>(k++)] = pts[static_cast<std::size_t>(i)];
  }
  // The way back starts at index 6 because point 7 already ends the first chain, and `lower` keeps
  // the pops from eating into that chain.
  for (int i = 6, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(h[static_cast<std::size_t>(k - 2)], h[static_cast<std::size_t>(k - 1)],
                               pts[static_cast<std::size_t>(i)]) <= 1e-9f)
      --k;
    h[static_cast<std::size_t>(k++)] = pts[static_cast<std::size_t>(i)];
  }
  // The last point pushed is the starting point again, so it is not counted: a square ends with k
  // = 5 and gives 4 corners.
  const int n = std::min(k - 1, 8);
  for (int i = 0; i < n; ++i) hull[static_cast<std::size_t>(i)] = h[static_cast<std::size_t>(i)];
  return n;
}

}  // namespace

void NavMeshBuilder::AddFloorQuad(const std::array<glm::vec3, 4>& corners) {
  const int base = static_cast<int>(_verts.size() / 3);
  for (const glm::vec3& c : corners) {
    _verts.push_back(c.x);
    _verts.push_back(c.y);
    _verts.push_back(c.z);
  }
  // Both triangles keep the quad's winding, which matters because the slope test takes the normal
  // from it and a face pointing down is not walkable.
  for (int i : {0, 1, 2, 0, 2, 3}) _tris.push_back(base + i);
  const glm::vec3 e0 = corners[1] - corners[0], e1 = corners[3] - corners[0];
  const float area = std::abs(e0.x * e1.z - e0.z * e1.x);
  // The area is measured in the horizontal plane. Starting from -1, the first floor is taken
  // whatever its size; on a tie the earlier one stays.
  if (area > _refArea) {
    _refArea = area;
    _refHeight = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25f;
  }
}

void NavMeshBuilder::AddObstacle(const std::array<glm::vec3, 8>& corners) {
  Obstacle o;
  o.boxMin = o.boxMax = corners[0];
  std::array<glm::vec2, 8> footprint{};
  for (std::size_t i = 0; i < 8; ++i) {
    o.boxMin = glm::min(o.boxMin, corners[i]);
    o.boxMax = glm::max(o.boxMax, corners[i]);
    footprint[i] = {corners[i].x, corners[i].z};
  }
  o.hullCount = ConvexHull(footprint, o.hull);
  // A footprint that fills its bounding rectangle is an axis-aligned box: marked cell by cell
  // over the rectangle; anything turned is marked by its hull.
  float hullArea = 0;
  for (int i = 0; i < o.hullCount; ++i) {
    const glm::vec2& a = o.hull[static_cast<std::size_t>(i)];
    const glm::vec2& b = o.hull[static_cast<std::size_t>((i + 1) % o.hullCount)];
    hullArea += a.x * b.y - b.x * a.y;
  }
  hullArea = std::abs(hullArea) * 0.5f;
  const float rectArea = (o.boxMax.x - o.boxMin.x) * (o.boxMax.z - o.boxMin.z);
  // A unit square turned by 45 degrees has area 1 in a rectangle of 2, so it goes by its hull.
  // Fewer than three hull points make no polygon, so such a footprint falls back to the rectangle.
  o.axisAligned = o.hullCount < 3 || hullArea >= rectArea * 0.999f;
  _obstacles.push_back(o);
}

void NavMeshBuilder::FreeData(unsigned char* data) {
  if (data != nullptr) dtFree(data);
}

bool NavMeshBuilder::Build(const NavMeshSettings& settings, Result& out) const {
  // Resetting does not free tile data from an earlier build; the caller must have passed that on
  // or freed it.
  out = Result{};
  if (_tris.empty()) {
    out.error = "no walkable floor";
    return false;
  }
  BuildContext ctx;

  float cs = std::max(settings.cellSize, 0.01f);
  const float ch = std::max(settings.cellHeight, 0.005f);
  float bmin[3], bmax[3];
  rcCalcBounds(_verts.data(), static_cast<int>(_verts.size() / 3), bmin, bmax);

  // Align the vertical grid so that the main floor's height lies just under a cell boundary:
  // a flat face then fills the cell below it and the mesh sits on the floor, not a cell above.
  const float refTop = _refHeight;
  // With a single flat floor at 0 and ch = 0.05, cellsBelow is 1 and bmin[1] becomes -0.0495: the
  // face lies 0.99 of the way up a cell that ends at 0.0005. The extra cell keeps the grid's
  // bottom below the lowest vertex.
  const float cellsBelow = std::ceil((refTop - bmin[1]) / ch) + 1.0f;
  bmin[1] = refTop - (cellsBelow - 0.01f) * ch;
  bmax[1] = bmax[1] + settings.agentHeight + ch;

  int width = 0, depth = 0;
  rcCalcGridSize(bmin, bmax, cs, &width, &depth);
  if (static_cast<double>(width) * depth > static_cast<double>(settings.maxCells)) {
    // The cell count falls with the square of the cell size, hence the root. 8,000,000 cells
    // against a limit of 4,000,000 grow 0.1 m to about 0.143 m, giving some 3.9 million; the extra
    // 1% absorbs rounding.
    const float grow = std::sqrt(static_cast<float>(static_cast<double>(width) * depth / settings.maxCells));
    cs *= grow * 1.01f;
    Log::Warn("navigation mesh: the floor is {:.0f} x {:.0f} m, too big for cells of {} m; using {:.3f} m",
              bmax[0] - bmin[0], bmax[2] - bmin[2], settings.cellSize, cs);
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
  }
  out.cellSize = cs;
  out.gridWidth = width;
  out.gridDepth = depth;

  // Height and radius round up and climb rounds down, so the grid is never more lenient than the
  // settings. At 0.15 m cells, a radius of 0.4 becomes 3 cells and a climb of 0.4 becomes 2. The
  // radius needs the final cs, after any coarsening.
  const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, depth, bmin, bmax, cs, ch)) {
    out.error = "out of memory for the heightfield";
    return false;
  }
  const int nverts = static_cast<int>(_verts.size() / 3);
  const int ntris = static_cast<int>(_tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, _verts.data(), nverts, _tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, _verts.data(), nverts, _tris.data(), areas.data(), ntris, *solid, walkableClimb)) {
    out.error = "rasterising the floor failed";
    return false;
  }
  // The filters edit spans in place, so they must run before the compact heightfield is built from
  // them. The first can make spans walkable; the other two then remove ledges and spans with too
  // little headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
    out.error = "building the compact heightfield failed";
    return false;
  }
  solid.reset();

  // Carve the obstacles before erosion, so the agent radius is kept clear around them too.
  for (const Obstacle& o : _obstacles) {
    // Obstacles are not rasterised, so headroom under them is handled here. For an agent 1.8 m
    // tall, a box whose underside is at 1.0 reaches down to -0.8 and blocks a floor at 0; one at
    // 2.0 reaches only 0.2 and leaves it walkable.
    float omin[3] = {o.boxMin.x, o.boxMin.y - settings.agentHeight, o.boxMin.z};
    float omax[3] = {o.boxMax.x, o.boxMax.y, o.boxMax.z};
    if (o.axisAligned) {
      rcMarkBoxArea(&ctx, omin, omax, RC_NULL_AREA, *chf);
    } else {
      float poly[8 * 3];
      for (int i = 0; i < o.hullCount; ++i) {
        poly[i * 3 + 0] = o.hull[static_cast<std::size_t>(i)].x;
        poly[i * 3 + 1] = omin[1];
        // The hull is two-dimensional, and its y holds world z.
        poly[i * 3 + 2] = o.hull[static_cast<std::size_t>(i)].y;
      }
      rcMarkConvexPolyArea(&ctx, poly, o.hullCount, omin[1], omax[1], RC_NULL_AREA, *chf);
    }
  }
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) {
    out.error = "eroding the walkable area failed";
    return false;
  }
  // Region building reads this distance field, which has to be computed from the area as it stands
  // after erosion.
  if (!rcBuildDistanceField(&ctx, *chf)) {
    out.error = "building the distance field failed";
    return false;
  }
  // Areas in m² become cell counts: at 0.1 m cells, 0.5 m² is about 50 cells.
  const int minRegion = static_cast<int>(settings.minRegionArea / (cs * cs));
  const int mergeRegion = static_cast<int>(4.0f / (cs * cs));
  if (!rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) {
    out.error = "building regions failed";
    return false;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  const int maxEdgeLen = static_cast<int>(12.0f / cs);
  if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *cset, RC_CONTOUR_TESS_WALL_EDGES)) {
    out.error = "building contours failed";
    return false;
  }
  if (cset->nconts == 0) {
    out.error = "no walkable area is left after carving the obstacles and keeping the agent radius clear";
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) {
    out.error = "building polygons failed";
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.0f, ch, *dmesh)) {
    out.error = "building the detail mesh failed";
    return false;
  }
  // The detail mesh was the last stage to sample the compact heightfield, so it can go only now.
  chf.reset();
  cset.reset();

  if (pmesh->nverts >= 0xffff) {
    out.error = "the mesh has too many vertices for one tile";
    return false;
  }
  // Detour's standard query filter skips polygons whose flags are 0, so walkable ones need a bit
  // set.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the cell counts the Recast stages took.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    out.error = "creating the navigation tile failed";
    return false;
  }
  out.polygons = pmesh->npolys;
  out.vertices = pmesh->nverts;
  return true;
}

}  // namespace cs
