/*
 * Turns NavMeshGeometry into a dtNavMesh by running Recast on one tile of the ground grid at a
 * time. Build cleans the settings, derives the voxel configuration and grid, settles each
 * triangle's final area and sorts triangles into tiles; BuildTile then voxelises, erodes, cuts
 * regions and packs polygons for a tile that has walkable ground. The grid, the Detour parameters
 * and the tile boxes come from the same rcConfig, so they must change together. A tile that fails
 * is left out and the others are still built.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/services/Debug.h"

namespace iron {

namespace {

// Detour's references are 32 bits: tile and polygon indices share 22 of them.
constexpr int kMaxTileBits = 14;
// Whatever the tile index does not use is left for polygons: 300 tiles need 9 bits, which leaves
// 13, or 8192 polygons per tile; at the full 14 tile bits only 256 remain.
constexpr int kRefBits = 22;

// Recast reports its failures through a context; they belong in the log.
class LoggingContext final : public rcContext {
 public:
  LoggingContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* message, const int) override {
    if (category == RC_LOG_ERROR) Debug::LogError(std::string("Navigation build: ") + message);
  }
};

// Makes a unique_ptr deleter out of a Recast free function, so each early return in BuildTile
// releases what was allocated before it.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void Sanitize(float& value, float fallback, float minimum, const char* name) {
  if (std::isfinite(value) && value >= minimum) return;
  Debug::LogWarning(std::string("Navigation setting ") + name + " is " + std::to_string(value) +
                    "; using " + std::to_string(fallback));
  value = fallback;
}

int TileBits(int tileCount) {
  int bits = 0;
  while ((1 << bits) < tileCount) ++bits;
  return bits;
}

struct TileGrid {
  int columns = 0;
  int rows = 0;
  float tileWorld = 0;
  float border = 0;  // world units the tile's heightfield reaches past its edge
};

TileGrid MakeGrid(const rcConfig& cfg) {
  int gw = 0, gh = 0;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
  TileGrid grid;
  // Rounds up so a partly filled last tile still counts: 300 cells at 128 per tile give (300 +
  // 127) / 128 = 3 columns. A flat or empty extent still gets one tile.
  grid.columns = std::max(1, (gw + cfg.tileSize - 1) / cfg.tileSize);
  grid.rows = std::max(1, (gh + cfg.tileSize - 1) / cfg.tileSize);
  grid.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  grid.border = static_cast<float>(cfg.borderSize) * cfg.cs;
  return grid;
}

// The final area of every triangle: walkable ground steeper than the slope limit is not
// walkable, exactly as Recast's own marking does it, but keeping each triangle's area.
std::vector<unsigned char> TriangleAreas(const NavMeshGeometry& geometry, float slopeDegrees) {
  const float minNormalY = std::cos(slopeDegrees * 3.14159265f / 180.0f);
  const float* v = geometry.Vertices();
  const int* t = geometry.Triangles();
  std::vector<unsigned char> areas(geometry.Areas(), geometry.Areas() + geometry.TriangleCount());
  for (int i = 0; i < geometry.TriangleCount(); ++i) {
    if (areas[i] == RC_NULL_AREA) continue;
    const float* a = v + t[i * 3] * 3;
    const float* b = v + t[i * 3 + 1] * 3;
    const float* c = v + t[i * 3 + 2] * 3;
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float length = std::sqrt(rcVdot(n, n));
    // The y of the unit normal is the cosine of the slope, so at 45 degrees anything at or below
    // 0.707 is cleared. A triangle facing down has a negative y and goes too, which makes the
    // winding of the input matter; a zero-length normal is a degenerate triangle.
    if (length <= 0 || n[1] / length <= minNormalY) areas[i] = RC_NULL_AREA;
  }
  return areas;
}

// Triangles by tile, from their extent across the ground plane; a tile holding no walkable
// triangle is skipped by the build.
std::vector<std::vector<int>> BucketByTile(const NavMeshGeometry& geometry, const rcConfig& cfg,
                                           const TileGrid& grid) {
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(grid.columns * grid.rows));
  const float* v = geometry.Vertices();
  const int* t = geometry.Triangles();
  auto cell = [&](float coordinate, float origin, int count) {
    const int index = static_cast<int>(std::floor((coordinate - origin) / grid.tileWorld));
    return std::clamp(index, 0, count - 1);
  };
  for (int i = 0; i < geometry.TriangleCount(); ++i) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* p = v + t[i * 3 + k] * 3;
      lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]), hi[1] = std::max(hi[1], p[2]);
    }
    // Widening by the border hands a triangle to each tile whose heightfield can see it. With
    // tiles of 38.4 and a border of 1.5, one spanning 37.5 to 38 from the origin reaches 36 to
    // 39.5 and goes to tiles 0 and 1.
    const int x0 = cell(lo[0] - grid.border, cfg.bmin[0], grid.columns);
    const int x1 = cell(hi[0] + grid.border, cfg.bmin[0], grid.columns);
    const int z0 = cell(lo[1] - grid.border, cfg.bmin[2], grid.rows);
    const int z1 = cell(hi[1] + grid.border, cfg.bmin[2], grid.rows);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x)
        buckets[static_cast<std::size_t>(z * grid.columns + x)].push_back(i);
    }
  }
  return buckets;
}

// One tile's share of the geometry. The triangles still index the geometry's shared vertices, the
// areas run parallel to them, and the volumes are borrowed pointers, so the geometry must outlive
// the tile's build.
struct TileInput {
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  std::vector<const NavMeshGeometry::Volume*> volumes;
  bool walkable = false;
};

bool Overlaps(const NavMeshGeometry::Volume& volume, const float* lo, const float* hi) {
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (std::size_t i = 0; i < volume.outline.size(); i += 3) {
    minX = std::min(minX, volume.outline[i]), maxX = std::max(maxX, volume.outline[i]);
    minZ = std::min(minZ, volume.outline[i + 2]), maxZ = std::max(maxZ, volume.outline[i + 2]);
  }
  return maxX >= lo[0] && minX <= hi[0] && maxZ >= lo[2] && minZ <= hi[2];
}

TileInput GatherTile(const NavMeshGeometry& geometry, const std::vector<int>& bucket,
                     const std::vector<unsigned char>& areas) {
  TileInput input;
  input.triangles.reserve(bucket.size() * 3);
  input.areas.reserve(bucket.size());
  const int* t = geometry.Triangles();
  for (int i : bucket) {
    input.triangles.insert(input.triangles.end(), t + i * 3, t + i * 3 + 3);
    input.areas.push_back(areas[static_cast<std::size_t>(i)]);
    input.walkable = input.walkable || areas[static_cast<std::size_t>(i)] != RC_NULL_AREA;
  }
  return input;
}

// Detour keeps the area in each polygon and selects by flags: area n answers to bit n of
// an area mask.
void AssignPolygonAreas(rcPolyMesh& mesh) {
  // Undoes the shift by one made in NavMeshGeometry::AreaCode, where 0 is kept for unwalkable:
  // code 3 becomes area 2 with flag 4. Flags hold 16 bits, so an area above 15 would have none and
  // no mask could select it.
  for (int i = 0; i < mesh.npolys; ++i) {
    const int area =
        std::clamp(static_cast<int>(mesh.areas[i]), 1, NavMeshGeometry::kAreaCount) - 1;
    mesh.areas[i] = static_cast<unsigned char>(area);
    mesh.flags[i] = static_cast<unsigned short>(1u << area);
  }
}

bool BuildRegions(rcContext& ctx, const rcConfig& cfg, NavMeshBuildSettings::Partition partition,
                  rcCompactHeightfield& chf) {
  switch (partition) {
    case NavMeshBuildSettings::Partition::Watershed:
      // Watershed grows regions from the distance field, so that has to be built first; the other
      // two partitions work without it.
      return rcBuildDistanceField(&ctx, chf) &&
             rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavMeshBuildSettings::Partition::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, cfg.borderSize, cfg.minRegionArea,
                                    cfg.mergeRegionArea);
    case NavMeshBuildSettings::Partition::Layers: break;
  }
  return rcBuildLayerRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea);
}

// A packed tile as a raw block from Detour's allocator. Null data means there is no tile;
// otherwise the caller must hand the block to the mesh or free it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

rcConfig TileConfig(rcConfig cfg, int tx, int tz, const TileGrid& grid) {
  cfg.bmin[0] += static_cast<float>(tx) * grid.tileWorld - grid.border;
  cfg.bmin[2] += static_cast<float>(tz) * grid.tileWorld - grid.border;
  // The upper corner is measured from the lower one already moved out by the border, hence two
  // borders: tile 1 with an origin of 0 runs from 38.4 - 1.5 = 36.9 to 36.9 + 41.4 = 78.3, which
  // is 138 cells of 0.3.
  cfg.bmax[0] = cfg.bmin[0] + grid.tileWorld + 2 * grid.border;
  cfg.bmax[2] = cfg.bmin[2] + grid.tileWorld + 2 * grid.border;
  return cfg;
}

TileData BuildTile(rcContext& ctx, const rcConfig& cfg, const NavMeshBuildSettings& settings,
                   const NavMeshGeometry& geometry, const TileInput& input, int tx, int tz) {
  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return {};
  }
  const int count = static_cast<int>(input.areas.size());
  if (!rcRasterizeTriangles(&ctx, geometry.Vertices(), geometry.VertexCount(),
                            input.triangles.data(), input.areas.data(), count, *solid,
                            cfg.walkableClimb)) {
    return {};
  }
  // This filter can make spans walkable again, such as a kerb within climbing height, while the
  // next two only clear them. Run later, it could bring back a ledge they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return {};
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // The walls around a solid obstacle were eroded from already; what it stands on inside
  // them goes, down to a step below its foot.
  for (const NavMeshGeometry::Volume* volume : input.volumes) {
    // Has to come before the regions are built, since they only grow over cells that still have an
    // area. With a foot at 1.0 and a climb of 0.4, clearing starts at 0.6.
    rcMarkConvexPolyArea(&ctx, volume->outline.data(), static_cast<int>(volume->outline.size() / 3),
                         volume->minY - settings.agentClimb, volume->maxY, RC_NULL_AREA, *chf);
  }
  if (!BuildRegions(ctx, cfg, settings.partition, *chf)) return {};

  ContourSet contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return {};
  }
  if (contours->nconts == 0) return {};
  PolyMesh mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return {};
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return {};
  }
  if (mesh->npolys == 0) return {};
  // Recast leaves the polygon flags at zero, and Detour's default filter rejects such a polygon,
  // so they have to be set before packing.
  AssignPolygonAreas(*mesh);

  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // The contour step has already taken the border off these bounds, so they are the tile's own
  // box, not the wider one in cfg.
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  TileData tile;
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) {
    Debug::LogError("Navigation build: tile " + std::to_string(tx) + "," + std::to_string(tz) +
                    " could not be packed");
    return {};
  }
  tile.polygons = mesh->npolys;
  return tile;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshBuildSettings SanitizedSettings(const NavMeshBuildSettings& in) {
  NavMeshBuildSettings s = in;
  const NavMeshBuildSettings d;
  Sanitize(s.agentRadius, d.agentRadius, 0.01f, "agentRadius");
  Sanitize(s.agentHeight, d.agentHeight, 0.05f, "agentHeight");
  Sanitize(s.agentClimb, d.agentClimb, 0.0f, "agentClimb");
  Sanitize(s.agentSlope, d.agentSlope, 0.0f, "agentSlope");
  // Past 90 degrees the cosine limit in TriangleAreas turns negative and vertical walls would
  // count as ground.
  s.agentSlope = std::min(s.agentSlope, 89.0f);
  // Falls back to 0, not to the default of 0.3, because 0 tells NavMeshTileConfig to derive the
  // size.
  Sanitize(s.cellSize, 0.0f, 0.0f, "cellSize");
  Sanitize(s.cellHeight, 0.0f, 0.0f, "cellHeight");
  Sanitize(s.minRegionArea, d.minRegionArea, 0.0f, "minRegionArea");
  Sanitize(s.snapDistance, d.snapDistance, 0.0f, "snapDistance");
  if (s.tileSize < 16) {
    Debug::LogWarning("Navigation setting tileSize is " + std::to_string(s.tileSize) + "; using " +
                      std::to_string(d.tileSize));
    s.tileSize = d.tileSize;
  }
  if (s.maxAgents < 1) s.maxAgents = d.maxAgents;
  return s;
}

rcConfig NavMeshTileConfig(const NavMeshBuildSettings& s, const Bounds& bounds) {
  rcConfig cfg{};
  cfg.cs = s.cellSize > 0 ? s.cellSize : s.agentRadius * 0.5f;
  cfg.ch = s.cellHeight > 0 ? s.cellHeight : cfg.cs * 0.5f;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so rounding errs toward what the agent can
  // surely pass. The defaults give cells of 0.3 by 0.15, hence a height of 14 cells, a climb of 2
  // and a radius of 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = cfg.walkableRadius * 8;
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // The extra cells let erosion and regions see what lies past the tile edge, so neighbouring
  // tiles meet. With a radius of 2 the border is 5 and the field is 128 + 10 = 138 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const Vector3 lo = bounds.min(), hi = bounds.max();
  cfg.bmin[0] = lo.x, cfg.bmin[1] = lo.y, cfg.bmin[2] = lo.z;
  // Room above the highest surface for an agent standing on it.
  cfg.bmax[0] = hi.x, cfg.bmax[1] = hi.y + s.agentHeight, cfg.bmax[2] = hi.z;
  return cfg;
}

NavMeshPtr NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                 const NavMeshBuildSettings& requested,
                                 NavMeshBuildReport& report) {
  const auto started = std::chrono::steady_clock::now();
  report = {};
  NavMeshBuildSettings settings = SanitizedSettings(requested);
  rcConfig cfg = NavMeshTileConfig(settings, geometry.WorldBounds());
  TileGrid grid = MakeGrid(cfg);
  // A level too large for the tile references gets bigger tiles rather than no mesh.
  while (grid.columns * grid.rows > (1 << kMaxTileBits)) {
    // Doubling the tile edge cuts the count to about a quarter: 200 by 200 tiles are 40000, over
    // the limit of 16384, and become 100 by 100. The configuration is derived anew because its
    // width depends on the tile size.
    settings.tileSize *= 2;
    cfg = NavMeshTileConfig(settings, geometry.WorldBounds());
    grid = MakeGrid(cfg);
  }
  const int tileBits = TileBits(grid.columns * grid.rows);
  const int maxPolysPerTile = 1 << (kRefBits - tileBits);

  dtNavMeshParams params{};
  // The origin must be the corner the grid was measured from, or Detour would look for a position
  // in a different tile than the one built for it.
  rcVcopy(params.orig, cfg.bmin);
  params.tileWidth = grid.tileWorld;
  params.tileHeight = grid.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = maxPolysPerTile;
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    Debug::LogError("Navigation build: the navigation mesh could not be set up");
    return nullptr;
  }
  if (!geometry.HasWalkable()) {
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return mesh;
  }

  LoggingContext ctx;
  const std::vector<unsigned char> areas = TriangleAreas(geometry, settings.agentSlope);
  const std::vector<std::vector<int>> buckets = BucketByTile(geometry, cfg, grid);
  for (int tz = 0; tz < grid.rows; ++tz) {
    for (int tx = 0; tx < grid.columns; ++tx) {
      TileInput input =
          GatherTile(geometry, buckets[static_cast<std::size_t>(tz * grid.columns + tx)], areas);
      if (!input.walkable) continue;
      const rcConfig tileCfg = TileConfig(cfg, tx, tz, grid);
      for (const auto& volume : geometry.Volumes()) {
        if (Overlaps(volume, tileCfg.bmin, tileCfg.bmax)) input.volumes.push_back(&volume);
      }
      TileData tile = BuildTile(ctx, tileCfg, settings, geometry, input, tx, tz);
      if (tile.data == nullptr) continue;
      // The mesh takes over the data only when addTile succeeds. On either failure the block still
      // belongs here and is freed below; the polygon count is tested first because a larger index
      // would spill out of its bits in the reference.
      if (tile.polygons > maxPolysPerTile ||
          dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        Debug::LogError("Navigation build: tile " + std::to_string(tx) + "," + std::to_string(tz) +
                        " does not fit the mesh");
        dtFree(tile.data);
        continue;
      }
      ++report.tiles;
      report.polygons += tile.polygons;
    }
  }
  report.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return mesh;
}

}  // namespace iron
