/*
 * Collects level geometry as world-space triangles for the mesh builder. Boxes and hulls become
 * convex faces, AddConvexFaces turns them outward, and AddTriangles stores them; an obstacle box
 * or hull also leaves a Volume, its footprint and height range, for clearing the ground it covers.
 * Each triangle adds three vertices of its own, three indices and one area code, and these arrays,
 * the bounds and the walkable count must stay in step.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/services/Debug.h"

namespace iron {

namespace {

// Corners of the unit box, and its faces as corner quads.
constexpr Vector3 kCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Each quad runs round its face, which lets AddBox split it into corners 0, 1, 2 and 0, 2, 3; its
// direction does not matter, as AddConvexFaces corrects it.
constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                              {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};

}  // namespace

std::uint8_t NavMeshGeometry::AreaCode(int area) {
  if (area == kObstacle) return 0;
  if (area < 0 || area >= kAreaCount) {
    Debug::LogWarning("Navigation area " + std::to_string(area) + " is not one of 0 to " +
                      std::to_string(kAreaCount - 1) + "; the ground is built as area 0");
    area = 0;
  }
  return static_cast<std::uint8_t>(area + 1);
}

void NavMeshGeometry::Grow(Vector3 v) {
  // Three floats are one vertex, the first, so Grow has to run right after each insertion. That
  // vertex starts the box, which otherwise would also take in whatever bounds_ held before.
  if (vertices_.size() == 3) {
    bounds_ = Bounds(v, Vector3::zero());
  } else {
    bounds_.Encapsulate(v);
  }
}

void NavMeshGeometry::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices,
                                   int area) {
  const std::uint8_t code = AreaCode(area);
  const int count = static_cast<int>(vertices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // A triangle with a bad index or a non-finite corner is skipped alone; the rest of the mesh
    // still goes in.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    const Vector3 tri[3] = {vertices[a], vertices[b], vertices[c]};
    if (!tri[0].IsFinite() || !tri[1].IsFinite() || !tri[2].IsFinite()) continue;
    const int base = VertexCount();
    for (const Vector3& v : tri) {
      vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
      Grow(v);
    }
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
    areas_.push_back(code);
    if (code != 0) ++walkableTriangles_;
  }
}

void NavMeshGeometry::AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size,
                             int area) {
  std::vector<Vector3> world(8);
  const Vector3 half = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    world[i] = localToWorld.MultiplyPoint3x4(center + Vector3::Scale(kCorners[i], half));
  }
  std::vector<int> indices;
  indices.reserve(36);
  for (const auto& face : kFaces) {
    indices.insert(indices.end(), {face[0], face[1], face[2], face[0], face[2], face[3]});
  }
  AddConvexFaces(world, indices, localToWorld.MultiplyPoint3x4(center), area);
}

void NavMeshGeometry::AddConvexHull(const Matrix4x4& localToWorld, std::span<const Vector3> points,
                                    int area) {
  std::vector<float> coordinates;
  coordinates.reserve(points.size() * 3);
  for (const Vector3& p : points) {
    if (!p.IsFinite()) continue;
    const Vector3 w = localToWorld.MultiplyPoint3x4(p);
    coordinates.insert(coordinates.end(), {w.x, w.y, w.z});
  }
  if (coordinates.size() < 9) return;
  btConvexHullComputer hull;
  hull.compute(coordinates.data(), 3 * sizeof(float), static_cast<int>(coordinates.size() / 3), 0,
               0);
  std::vector<Vector3> world;
  Vector3 mid;
  for (int i = 0; i < hull.vertices.size(); ++i) {
    const btVector3& v = hull.vertices[i];
    world.emplace_back(v.x(), v.y(), v.z());
    mid += world.back();
  }
  if (world.size() < 3) return;
  // The mean of a convex hull's corners lies within it, which makes it a usable reference for
  // facing outward.
  mid /= static_cast<float>(world.size());
  std::vector<int> indices;
  for (int f = 0; f < hull.faces.size(); ++f) {
    // Each face is a loop of edges; a fan from its first corner covers it.
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const int anchor = first->getSourceVertex();
    int guard = hull.edges.size();
    // For a face p0 p1 p2 p3 the walk starts at edge p1-p2, adds p0 p1 p2 and p0 p2 p3, and stops
    // at the edge back to p0. The guard ends it should a loop never return there.
    for (const auto* e = first->getNextEdgeOfFace(); e->getTargetVertex() != anchor && guard-- > 0;
         e = e->getNextEdgeOfFace()) {
      indices.insert(indices.end(), {anchor, e->getSourceVertex(), e->getTargetVertex()});
    }
  }
  AddConvexFaces(world, indices, mid, area);
}

void NavMeshGeometry::AddConvexFaces(std::span<const Vector3> world, std::vector<int>& indices,
                                     Vector3 inside, int area) {
  // Faces point away from the inside whatever the transform did (a mirroring scale flips
  // them), so the top is the face Recast sees as walkable.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vector3 a = world[indices[t]], b = world[indices[t + 1]], c = world[indices[t + 2]];
    const Vector3 outward = (a + b + c) / 3.0f - inside;
    // A negative product means the normal points inward: a top face whose normal came out as (0,
    // -1, 0) gets two corners swapped and faces up.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0)
      std::swap(indices[t + 1], indices[t + 2]);
  }
  AddTriangles(world, indices, area);
  if (area == kObstacle) AddVolume(world);
}

void NavMeshGeometry::AddVolume(std::span<const Vector3> world) {
  // The outline is the convex hull of the points seen from above (monotone chain).
  std::vector<Vector3> points;
  for (const Vector3& p : world) {
    if (p.IsFinite()) points.push_back(p);
  }
  if (points.size() < 3) return;
  std::sort(points.begin(), points.end(),
            [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  // Positive for a left turn in x and z. Zero or less drops the middle point, so points in line
  // and corners directly above one another do not remain as extra ones.
  auto turn = [](Vector3 o, Vector3 a, Vector3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  std::vector<Vector3> hull(points.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The way back begins at the second to last point, and lower keeps it from removing points of
  // the first chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The walk ends on its starting point again, so the last entry is a duplicate.
  hull.resize(k > 0 ? k - 1 : 0);
  if (hull.size() < 3) return;
  Volume volume;
  volume.minY = points.front().y;
  volume.maxY = points.front().y;
  // Heights come from every point, since the outline may have kept only the upper or lower corner
  // of a vertical edge.
  for (const Vector3& p : points) {
    volume.minY = std::min(volume.minY, p.y);
    volume.maxY = std::max(volume.maxY, p.y);
  }
  for (const Vector3& p : hull) volume.outline.insert(volume.outline.end(), {p.x, p.y, p.z});
  volumes_.push_back(std::move(volume));
}

void NavMeshGeometry::Clear() { *this = NavMeshGeometry(); }

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
  if (other.Empty()) return;
  const int base = VertexCount();
  // Read before the insertions below change the answer: the first geometry sets the bounds, later
  // geometry widens them.
  const bool wasEmpty = Empty();
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (int index : other.triangles_) triangles_.push_back(base + index);
  areas_.insert(areas_.end(), other.areas_.begin(), other.areas_.end());
  walkableTriangles_ += other.walkableTriangles_;
  volumes_.insert(volumes_.end(), other.volumes_.begin(), other.volumes_.end());
  if (wasEmpty) {
    bounds_ = other.bounds_;
  } else {
    bounds_.Encapsulate(other.bounds_);
  }
}

}  // namespace iron
