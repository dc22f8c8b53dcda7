// The navigation system against the raw library on the same city: building the tiled mesh,
// path requests, and the crowd update of 250 agents. A city of 600 m x 600 m: a ground slab,
// 225 raised pavements and 900 buildings, marked with sources on box colliders.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"

namespace iron {
namespace {

// Times three kinds of navigation work twice, once through the engine's navigation system and once
// through direct Recast and Detour calls, and hands the results to a reporter that compares them.
// City() builds the scene once and keeps its triangles, build settings and a seeded list of point
// pairs; the benchmarks on both sides draw their input from that data or from an identical scene.
// RawBuild turns the kept triangles into a tiled Detour mesh, which the raw path and crowd
// benchmarks then query. The comparison holds only while both sides use the same settings, goals
// and arrival rule, so a change to one side usually needs its twin in the other.
constexpr float kCity = 600;
// BuildCity has the 40 m block pitch written in as a literal, so this count and kCity must change
// together: 15 blocks of 40 m make the 600 m side.
constexpr int kBlocks = 15;  // 40 m blocks: a 30 m lot and a 10 m street
// The crowd benchmarks also draw on these pairs: agent i takes pair i, so there must be at least
// kAgents of them.
constexpr int kPaths = 2000;
constexpr int kAgents = 250;
constexpr float kStepSeconds = 0.02f;
// Both crowds run the same 20 s of play, so they meet the same jams.
constexpr int kCrowdFrames = 1000;

// The collider gives the box its shape and the source says how navigation treats it. A building
// gets a source too, marked not walkable, so that it takes part in the build as an obstacle.
void Block(Scene& scene, Vector3 center, Vector3 size, bool walkable) {
  GameObject* go = scene.CreateGameObject(walkable ? "Pavement" : "Building");
  go->transform()->SetPosition(center);
  go->AddComponent<BoxCollider>()->SetSize(size);
  go->AddComponent<NavMeshSource>()->walkable = walkable;
}

// Runs once for the shared data and again for each CityScene. The fixed seed and the fixed order
// of the height draws give the same buildings every time in one program, which is what lets
// triangles collected from one scene stand for the mesh of another.
void BuildCity(Scene& scene) {
  std::mt19937 random(20240611u);
  std::uniform_real_distribution<float> height(8, 40);
  Block(scene, {0, -0.5f, 0}, {kCity, 1, kCity}, true);
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
      // The near corner of the lot, 5 m in from the block's edge, so two neighbouring lots leave a
      // 10 m street. For bx = 0 the lot runs from -295 to -265, and the next one starts at -255.
      const float x0 = -kCity / 2 + 40.0f * static_cast<float>(bx) + 5;
      const float z0 = -kCity / 2 + 40.0f * static_cast<float>(bz) + 5;
      // The slab's top is at y = 0 and the pavement, 0.15 m thick and centred at 0.075, rests on
      // it with its top at 0.15. Buildings start from that height.
      Block(scene, {x0 + 15, 0.075f, z0 + 15}, {30, 0.15f, 30}, true);
      // Four buildings per lot with a 4 m passage between them.
      for (float dx : {6.5f, 23.5f}) {
        // Offsets of building centres inside the lot. With 13 m sides they cover 0 to 13 and 17 to
        // 30, which fills the 30 m lot.
        for (float dz : {6.5f, 23.5f}) {
          const float h = height(random);
          Block(scene, {x0 + dx, 0.15f + h / 2, z0 + dz}, {13, h, 13}, false);
        }
      }
    }
  }
}

// One city scene per benchmark: an engine with the city built and its mesh made.
struct CityScene {
  Engine engine;
  NavigationSystem* nav = nullptr;
  CityScene() {
    BuildCity(engine.ActiveScene());
    nav = &engine.ActiveScene().GetSystem<NavigationSystem>();
    // Makes the mesh during set-up, so the timed loops never pay for a first build.
    nav->EnsureBuilt();
  }
};

// The city's triangles as the sources give them, and the settings they are built with.
struct CityData {
  NavMeshGeometry geometry;
  NavMeshBuildSettings settings;
  std::vector<std::pair<Vector3, Vector3>> pairs;  // seeded ends on the mesh
};

// Built on the first call and shared by every benchmark after it. The scene and engine used to
// make it are gone when the lambda returns; only the copied triangles, settings and pairs stay.
const CityData& City() {
  static const CityData data = [] {
    CityData d;
    CityScene city;
    NavMeshSource::CollectFrom(city.engine.ActiveScene(), d.geometry);
    d.settings = SanitizedSettings(city.nav->settings);
    // Its own generator, apart from the one for building heights, so changing how the heights are
    // drawn does not shift this sequence.
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> coordinate(-kCity / 2 + 2, kCity / 2 - 2);
    auto onMesh = [&] {
      NavMeshHit hit;
      // Draws points until one lies within 20 m of the mesh, then keeps the snapped position. The
      // query names no scene, so it relies on the local city being alive. The range stops 2 m
      // short of the city's edge, at -298 and 298.
      while (!NavMesh::SamplePosition({coordinate(random), 0, coordinate(random)}, hit, 20,
                                      NavMesh::AllAreas)) {
      }
      return hit.position;
    };
    // The compiler may evaluate the two calls in either order, so which end is drawn first is not
    // fixed. Both sides read the same stored pairs, so the comparison is not affected.
    for (int i = 0; i < kPaths; ++i) d.pairs.emplace_back(onMesh(), onMesh());
    return d;
  }();
  return data;
}

// ---- the raw library, written out as its own samples would ----

dtNavMesh* RawBuild(const CityData& data) {
  const NavMeshGeometry& g = data.geometry;
  const NavMeshBuildSettings& s = data.settings;
  rcConfig cfg = NavMeshTileConfig(s, g.WorldBounds());
  rcContext ctx(false);
  int gw = 0, gh = 0;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
  // Rounds up so that a partly filled last tile still counts: a grid 1000 cells wide with 256-cell
  // tiles gives (1000 + 255) / 256 = 4.
  const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize,
            th = (gh + cfg.tileSize - 1) / cfg.tileSize;
  // Finds the fewest bits that can number every tile. 200 tiles need 8 bits, giving room for 256
  // tiles and, from the 22 bits shared with polygons, 2^14 = 16384 polygons per tile. With 32-bit
  // polygon references this leaves the 10 salt bits that Detour's init requires.
  int tileBits = 0;
  while ((1 << tileBits) < tw * th) ++tileBits;
  const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
  dtNavMeshParams params{};
  rcVcopy(params.orig, cfg.bmin);
  params.tileWidth = params.tileHeight = tcs;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  dtNavMesh* mesh = dtAllocNavMesh();
  mesh->init(&params);

  const int nt = g.TriangleCount();
  // A copy, because the slope test writes RC_NULL_AREA over triangles that are too steep and the
  // shared city data must stay as it was for the next build.
  std::vector<unsigned char> areas(g.Areas(), g.Areas() + nt);
  rcClearUnwalkableTriangles(&ctx, s.agentSlope, g.Vertices(), g.VertexCount(), g.Triangles(), nt,
                             areas.data());
  std::vector<int> tris;
  std::vector<unsigned char> triAreas;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      rcConfig tc = cfg;
      // Widens the tile by the border on all four sides in x and z, so erosion and regions near a
      // seam see the neighbour's geometry. The height range stays that of the whole city.
      tc.bmin[0] = cfg.bmin[0] + static_cast<float>(x) * tcs - border;
      tc.bmin[2] = cfg.bmin[2] + static_cast<float>(y) * tcs - border;
      tc.bmax[0] = tc.bmin[0] + tcs + 2 * border;
      tc.bmax[2] = tc.bmin[2] + tcs + 2 * border;
      tris.clear();
      triAreas.clear();
      bool walkable = false;
      for (int i = 0; i < nt; ++i) {
        // The triangle's bounding box seen from above: index 0 is x and index 1 is z. Triangles
        // that only touch the tile's edge are kept, and one that spans several tiles goes into
        // each of them.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
          const float* p = g.Vertices() + g.Triangles()[i * 3 + k] * 3;
          lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
          lo[1] = std::min(lo[1], p[2]), hi[1] = std::max(hi[1], p[2]);
        }
        if (hi[0] < tc.bmin[0] || lo[0] > tc.bmax[0] || hi[1] < tc.bmin[2] || lo[1] > tc.bmax[2])
          continue;
        tris.insert(tris.end(), g.Triangles() + i * 3, g.Triangles() + i * 3 + 3);
        triAreas.push_back(areas[static_cast<std::size_t>(i)]);
        // Unwalkable triangles are kept because they still block the space they fill, but a tile
        // with nothing walkable in it is skipped before the costly steps.
        walkable = walkable || areas[static_cast<std::size_t>(i)] != RC_NULL_AREA;
      }
      if (!walkable) continue;
      rcHeightfield* solid = rcAllocHeightfield();
      rcCreateHeightfield(&ctx, *solid, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch);
      rcRasterizeTriangles(&ctx, g.Vertices(), g.VertexCount(), tris.data(), triAreas.data(),
                           static_cast<int>(triAreas.size()), *solid, tc.walkableClimb);
      // The order matters: this pass can make a low obstacle walkable again, and the two after it
      // take walkability away at ledges and under low ceilings. All three must run before the
      // compact field is made, since that keeps only walkable spans.
      rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *solid);
      rcCompactHeightfield* chf = rcAllocCompactHeightfield();
      rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *solid, *chf);
      rcFreeHeightField(solid);
      rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf);
      // Cuts the unwalkable volumes out of the compact field. Coming after the erosion, the cut
      // follows each outline with no agent radius added. The outline is a flat list of x, y, z,
      // hence the steps of 3, and the lower limit drops by one climb height to take in the floor
      // just under the volume.
      for (const auto& v : g.Volumes()) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (std::size_t i = 0; i < v.outline.size(); i += 3) {
          lo[0] = std::min(lo[0], v.outline[i]), hi[0] = std::max(hi[0], v.outline[i]);
          lo[1] = std::min(lo[1], v.outline[i + 2]), hi[1] = std::max(hi[1], v.outline[i + 2]);
        }
        if (hi[0] < tc.bmin[0] || lo[0] > tc.bmax[0] || hi[1] < tc.bmin[2] || lo[1] > tc.bmax[2])
          continue;
        rcMarkConvexPolyArea(&ctx, v.outline.data(), static_cast<int>(v.outline.size() / 3),
                             v.minY - s.agentClimb, v.maxY, RC_NULL_AREA, *chf);
      }
      switch (s.partition) {
        case NavMeshBuildSettings::Partition::Watershed:
          // Watershed regions grow from the distance field, so it must be computed first; the
          // other two partitions work without it.
          rcBuildDistanceField(&ctx, *chf);
          rcBuildRegions(&ctx, *chf, tc.borderSize, tc.minRegionArea, tc.mergeRegionArea);
          break;
        case NavMeshBuildSettings::Partition::Monotone:
          rcBuildRegionsMonotone(&ctx, *chf, tc.borderSize, tc.minRegionArea, tc.mergeRegionArea);
          break;
        case NavMeshBuildSettings::Partition::Layers:
          rcBuildLayerRegions(&ctx, *chf, tc.borderSize, tc.minRegionArea);
          break;
      }
      rcContourSet* cset = rcAllocContourSet();
      rcBuildContours(&ctx, *chf, tc.maxSimplificationError, tc.maxEdgeLen, *cset);
      rcPolyMesh* pmesh = rcAllocPolyMesh();
      rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
      // Each step runs only if the one before it succeeded, and a tile without polygons adds
      // nothing to the mesh. The frees below run either way.
      if (cset->nconts > 0 && rcBuildPolyMesh(&ctx, *cset, tc.maxVertsPerPoly, *pmesh) &&
          rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, tc.detailSampleDist, tc.detailSampleMaxError,
                                *dmesh) &&
          pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i) {
          // Recast reserves area 0 for unwalkable, so the areas come in one higher and are shifted
          // back here. The flag is then one bit per area: a stored 1 becomes area 0 with flag 1, a
          // stored 4 becomes area 3 with flag 8. Query filters test these bits.
          pmesh->areas[i] = static_cast<unsigned char>(pmesh->areas[i] - 1);
          pmesh->flags[i] = static_cast<unsigned short>(1u << pmesh->areas[i]);
        }
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = s.agentClimb;
        p.tileX = x;
        p.tileY = y;
        // The polygon mesh's bounds already have the border taken off, unlike those of tc, so
        // neighbouring tiles meet edge to edge.
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = tc.cs;
        p.ch = tc.ch;
        p.buildBvTree = true;
        unsigned char* tile = nullptr;
        int size = 0;
        // DT_TILE_FREE_DATA hands the tile's memory to the mesh, which releases it when the mesh
        // is freed.
        if (dtCreateNavMeshData(&p, &tile, &size))
          mesh->addTile(tile, size, DT_TILE_FREE_DATA, 0, nullptr);
      }
      rcFreePolyMeshDetail(dmesh);
      rcFreePolyMesh(pmesh);
      rcFreeContourSet(cset);
      rcFreeCompactHeightfield(chf);
    }
  }
  return mesh;
}

// ---- building ----

void BM_BuildCity_Engine(benchmark::State& state) {
  // Called for its effect: the shared data's temporary city is made and destroyed before this
  // benchmark's own city exists, and outside the timing.
  City();
  CityScene city;
  for (auto _ : state) city.nav->Rebuild();
  state.counters["polygons"] = city.nav->LastBuild().polygons;
}
BENCHMARK(BM_BuildCity_Engine)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void BM_BuildCity_RawRecast(benchmark::State& state) {
  const CityData& data = City();
  // Freeing the mesh is part of the measured time.
  for (auto _ : state) dtFreeNavMesh(RawBuild(data));
}
BENCHMARK(BM_BuildCity_RawRecast)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

// ---- paths ----

// A print of every corner of every path found, in order, rounded to the millimetre: the two
// sides of the comparison must find the same paths, not only as many.
struct PathPrint {
  std::uint64_t hash = 1469598103934665603ull;
  void Add(float x, float y, float z) {
    for (const float v : {x, y, z}) {
      // The running value is multiplied after each coordinate, so the same corners in another
      // order give another print. A coordinate of 1.2344 m enters as 1234, and -0.5 m as -500
      // wrapped to an unsigned value.
      hash ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 1000.0f)));
      hash *= 1099511628211ull;
    }
  }
  // Counters are doubles: 48 bits of the print keep it exact.
  double Value() const { return static_cast<double>(hash >> 16); }
};

void BM_Paths2000_Engine(benchmark::State& state) {
  const CityData& data = City();
  CityScene city;
  NavMeshPath path;
  int complete = 0;
  PathPrint print;
  for (auto _ : state) {
    // Reset on every pass, so the counters describe one run over the pairs, however many
    // iterations the library chooses.
    complete = 0;
    print = {};
    for (const auto& [from, to] : data.pairs) {
      NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
      complete += path.status == NavMeshPathStatus::PathComplete;
      for (const Vector3& c : path.corners) print.Add(c.x, c.y, c.z);
      benchmark::DoNotOptimize(path.corners.data());
    }
  }
  state.counters["complete"] = complete;
  state.counters["path_print"] = print.Value();
}
BENCHMARK(BM_Paths2000_Engine)->Unit(benchmark::kMillisecond);

void BM_Paths2000_RawDetour(benchmark::State& state) {
  const CityData& data = City();
  dtNavMesh* mesh = RawBuild(data);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, NavMeshQuery::kSearchNodes);
  dtQueryFilter filter;
  filter.setIncludeFlags(0xffff);
  const float snap = data.settings.snapDistance;
  // Detour takes these as half-sizes, so the search box reaches the snap distance each way from
  // the point.
  const float extents[3] = {snap, snap, snap};
  std::vector<dtPolyRef> polys(NavMeshQuery::kMaxPathPolygons);
  std::vector<float> straight(NavMeshQuery::kMaxCorners * 3);
  int complete = 0;
  PathPrint print;
  for (auto _ : state) {
    complete = 0;
    print = {};
    for (const auto& [from, to] : data.pairs) {
      const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
      dtPolyRef startRef = 0, endRef = 0;
      float start[3], end[3];
      query->findNearestPoly(a, extents, &filter, &startRef, start);
      query->findNearestPoly(b, extents, &filter, &endRef, end);
      if (startRef == 0 || endRef == 0) continue;
      int count = 0;
      query->findPath(startRef, endRef, start, end, &filter, polys.data(), &count,
                      NavMeshQuery::kMaxPathPolygons);
      if (count == 0) continue;
      // The search stops at the nearest polygon it could reach when the goal is out of reach. The
      // end is then pulled onto that last polygon, so the corners finish there, and the path does
      // not count as complete.
      if (polys[static_cast<std::size_t>(count - 1)] != endRef) {
        query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);
      } else {
        ++complete;
      }
      int corners = 0;
      query->findStraightPath(start, end, polys.data(), count, straight.data(), nullptr, nullptr,
                              &corners, NavMeshQuery::kMaxCorners, 0);
      for (int c = 0; c < corners; ++c) {
        const float* at = &straight[static_cast<std::size_t>(c) * 3];
        print.Add(at[0], at[1], at[2]);
      }
      benchmark::DoNotOptimize(straight.data());
    }
  }
  state.counters["complete"] = complete;
  state.counters["path_print"] = print.Value();
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}
BENCHMARK(BM_Paths2000_RawDetour)->Unit(benchmark::kMillisecond);

// ---- the crowd ----

bool Near(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z) < 1.0f; }

void BM_Crowd250_Engine(benchmark::State& state) {
  const CityData& data = City();
  CityScene city;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    GameObject* go = city.engine.ActiveScene().CreateGameObject("agent");
    go->transform()->SetPosition(data.pairs[static_cast<std::size_t>(i)].first);
    agents.push_back(go->AddComponent<NavMeshAgent>());
    agents.back()->SetDestination(data.pairs[static_cast<std::size_t>(i)].second);
  }
  city.engine.Frame(kStepSeconds);  // the frame step every later update uses
  // The first 250 goals are in use, so new ones start at pair 250 and wrap round after the last of
  // the 2,000.
  std::size_t next = kAgents;
  for (auto _ : state) {
    // Steps the navigation system directly, so the rest of the engine's frame stays out of the
    // time. The arrival check is timed, as it is on the raw side.
    city.nav->AnimationStep();
    for (NavMeshAgent* agent : agents) {
      if (!Near(agent->transform()->Position(), agent->destination())) continue;
      agent->SetDestination(data.pairs[next++ % data.pairs.size()].second);
    }
  }
}
BENCHMARK(BM_Crowd250_Engine)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kCrowdFrames)
    ->Repetitions(3);

void BM_Crowd250_RawDetourCrowd(benchmark::State& state) {
  const CityData& data = City();
  dtNavMesh* mesh = RawBuild(data);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, NavMeshQuery::kSearchNodes);
  dtCrowd* crowd = dtAllocCrowd();
  const NavMeshBuildSettings& s = data.settings;
  crowd->init(s.maxAgents, s.agentRadius * 2, mesh);
  // The getter gives read-only access, so the settings are copied, changed and stored back in slot
  // 0. The zero-filled agent parameters below select that slot and filter 0.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
  dtCrowdAgentParams params{};
  params.radius = 0.5f;
  params.height = 2.0f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  // With a 0.5 m radius these come to 6 m for neighbours and 15 m for path shortening.
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  const float extents[3] = {s.snapDistance, s.snapDistance, s.snapDistance};
  auto target = [&](int agent, Vector3 at) {
    const float p[3] = {at.x, at.y, at.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // When no polygon is near enough, ref stays 0 and the agent keeps the target it had.
    query->findNearestPoly(p, extents, crowd->getFilter(0), &ref, nearest);
    if (ref != 0) crowd->requestMoveTarget(agent, ref, nearest);
  };
  for (int i = 0; i < kAgents; ++i) {
    const Vector3 at = data.pairs[static_cast<std::size_t>(i)].first;
    const float p[3] = {at.x, at.y, at.z};
    // The timed loop addresses agents as 0 to 249, which relies on a new crowd filling its slots
    // in order and on maxAgents being at least kAgents.
    const int index = crowd->addAgent(p, &params);
    target(index, data.pairs[static_cast<std::size_t>(i)].second);
  }
  std::vector<Vector3> goals;
  for (int i = 0; i < kAgents; ++i) goals.push_back(data.pairs[static_cast<std::size_t>(i)].second);
  std::size_t next = kAgents;
  for (auto _ : state) {
    crowd->update(kStepSeconds, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      const float* p = crowd->getAgent(i)->npos;
      if (!Near({p[0], p[1], p[2]}, goals[static_cast<std::size_t>(i)])) continue;
      goals[static_cast<std::size_t>(i)] = data.pairs[next++ % data.pairs.size()].second;
      target(i, goals[static_cast<std::size_t>(i)]);
    }
  }
  // The crowd and the query both refer to the mesh, so the mesh goes last.
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}
BENCHMARK(BM_Crowd250_RawDetourCrowd)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kCrowdFrames)
    ->Repetitions(3);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  // Google Benchmark adds fixed iteration and repetition counts to a benchmark's name, so changing
  // Iterations, kCrowdFrames or Repetitions above means changing these strings too. The path
  // benchmarks fix neither and keep their bare names.
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_BuildCity_Engine/iterations:2/repeats:3",
        "BM_BuildCity_RawRecast/iterations:2/repeats:3", 1.05,
        "city mesh build / raw Recast pipeline"},
       {"BM_BuildCity_Engine/iterations:2/repeats:3", "", 2000, "city mesh build, one core (ms)"},
       {"BM_Paths2000_Engine", "BM_Paths2000_RawDetour", 1.1,
        "2,000 paths / raw findPath + findStraightPath"},
       {"BM_Paths2000_Engine", "BM_Paths2000_RawDetour", 0, "2,000 paths: the same corners",
        "path_print"},
       {"BM_Crowd250_Engine/iterations:1000/repeats:3",
        "BM_Crowd250_RawDetourCrowd/iterations:1000/repeats:3", 1.1,
        "250 agents' update / raw dtCrowd::update"},
       {"BM_Crowd250_Engine/iterations:1000/repeats:3", "", 1000,
        "250 agents' update per frame (us)"}},
      iron::bench::Repetitions::Interleaved);
}
