/*
 * Answers nearest-point, path and corridor-length questions through one Detour query object. Init
 * must succeed first; until then searches fail, paths are invalid and lengths are 0. FindPath
 * snaps both ends with NearestPoint, has Detour find a corridor of polygons, and passes it to
 * Straighten, which CorridorLength also uses for an agent's remaining way. The buffers are members
 * reused from call to call, some even by const methods, so one object can serve only one call at a
 * time.
 */
#include "platform/navigation/NavMeshQuery.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

namespace iron {

namespace {

// Farther than any level reaches; keeps an infinite search distance out of Detour's tile
// arithmetic.
constexpr float kFarthestSearch = 1.0e4f;

// Detour takes points as float arrays; a named Point keeps the array alive for the whole call.
struct Point {
  float v[3];
  explicit Point(Vector3 p) : v{p.x, p.y, p.z} {}
};

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

// Gathers the polygons Detour reports, batch by batch, so the choice among them can be made by
// true distance. It holds a reference, so the list must outlive it.
class CollectPolygons final : public dtPolyQuery {
 public:
  explicit CollectPolygons(std::vector<dtPolyRef>& out) : out_(out) {}
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    out_.insert(out_.end(), refs, refs + count);
  }

 private:
  std::vector<dtPolyRef>& out_;
};

}  // namespace

// Only the low 16 bits of the mask count: -1 becomes 0xffff, and 0 lets no polygon pass.
dtQueryFilter NavMeshQuery::FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  return filter;
}

// Ready tests mesh_, so it is set only once the query works; a failure leaves neither behind, even
// after an earlier success.
bool NavMeshQuery::Init(const dtNavMesh* mesh) {
  query_.reset(dtAllocNavMeshQuery());
  mesh_ = nullptr;
  if (!query_ || mesh == nullptr || dtStatusFailed(query_->init(mesh, kSearchNodes))) {
    query_.reset();
    return false;
  }
  mesh_ = mesh;
  path_.resize(kMaxPathPolygons);
  straight_.resize(static_cast<std::size_t>(kMaxCorners) * 3);
  // Room for the polygons near a point that a wide search finds, so the searches of play do
  // not grow the list one after another.
  constexpr std::size_t kUsualPolygonsNear = 512;
  found_.reserve(kUsualPolygonsNear);
  return true;
}

bool NavMeshQuery::NearestPoint(Vector3 position, float maxDistance, int areaMask,
                                Nearest& out) const {
  // The negated comparison also turns away NaN, for which maxDistance >= 0 is false.
  if (!Ready() || !position.IsFinite() || !(maxDistance >= 0)) return false;
  const float reach = std::min(maxDistance, kFarthestSearch);
  const Point center(position);
  const float extents[3] = {reach, reach, reach};
  const dtQueryFilter filter = FilterFor(areaMask);
  found_.clear();
  CollectPolygons collect(found_);
  // The box encloses the sphere, but its corners stick out: with a reach of 1, a point at offset
  // (0.9, 0.9, 0.9) is in the box yet about 1.56 away. Hence the distances measured below.
  if (dtStatusFailed(query_->queryPolygons(center.v, extents, &filter, &collect))) return false;
  Nearest nearest;
  nearest.distance = INFINITY;
  for (dtPolyRef polygon : found_) {
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polygon, center.v, closest, nullptr))) continue;
    const float distance = dtVdist(center.v, closest);
    if (distance >= nearest.distance) continue;
    nearest = {polygon, ToVector(closest), distance, 0};
  }
  if (!(nearest.distance <= maxDistance)) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(nearest.polygon, &area);
  nearest.area = area;
  // A failed search returns before this, leaving the caller's value untouched.
  out = nearest;
  return true;
}

NavMeshPathStatus NavMeshQuery::FindPath(Vector3 from, Vector3 to, int areaMask, float snapDistance,
                                         std::vector<Vector3>& corners) {
  corners.clear();
  Nearest start, end;
  if (!NearestPoint(from, snapDistance, areaMask, start) ||
      !NearestPoint(to, snapDistance, areaMask, end)) {
    return NavMeshPathStatus::PathInvalid;
  }
  const dtQueryFilter filter = FilterFor(areaMask);
  const Point startPoint(start.point), endPoint(end.point);
  int count = 0;
  const dtStatus status = query_->findPath(start.polygon, end.polygon, startPoint.v, endPoint.v,
                                           &filter, path_.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
  // Detour also succeeds when it cannot reach the target, giving the corridor that gets nearest,
  // so the last polygon decides. A corridor cut off at kMaxPathPolygons counts as partial too.
  const bool partial = path_[static_cast<std::size_t>(count - 1)] != end.polygon;
  Vector3 target = end.point;
  if (partial) {
    // A partial corridor ends where its last polygon comes closest to the target.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(path_[static_cast<std::size_t>(count - 1)],
                                                   endPoint.v, closest, nullptr))) {
      target = ToVector(closest);
    }
  }
  Straighten(start.point, target, path_.data(), count, corners);
  if (corners.empty()) return NavMeshPathStatus::PathInvalid;
  return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Pulls a corridor taut into corner points, both ends included. It appends, so callers clear the
// list first; a Detour failure adds nothing.
void NavMeshQuery::Straighten(Vector3 from, Vector3 to, const dtPolyRef* path, int count,
                              std::vector<Vector3>& corners) const {
  const Point start(from), end(to);
  int n = 0;
  const dtStatus status = query_->findStraightPath(start.v, end.v, path, count, straight_.data(),
                                                   nullptr, nullptr, &n, kMaxCorners, 0);
  if (dtStatusFailed(status)) return;
  corners.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    corners.push_back(ToVector(&straight_[static_cast<std::size_t>(i) * 3]));
}

// Measures along the bends: corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7, not the direct 5.
// The caller's scratch list keeps its memory between calls.
float NavMeshQuery::CorridorLength(const dtPathCorridor& corridor,
                                   std::vector<Vector3>& scratch) const {
  scratch.clear();
  if (!Ready() || corridor.getPathCount() == 0) return 0;
  Straighten(ToVector(corridor.getPos()), ToVector(corridor.getTarget()), corridor.getPath(),
             corridor.getPathCount(), scratch);
  float length = 0;
  for (std::size_t i = 1; i < scratch.size(); ++i)
    length += Vector3::Distance(scratch[i - 1], scratch[i]);
  return length;
}

}  // namespace iron
