// The triangles a navigation mesh is built from: walkable ground with its area, and
// obstacles that block it. Scene sources (NavMeshSource) and builders without colliders both
// add to one of these.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace iron {

class NavMeshGeometry {
 public:
  // Areas 0..15 are walkable (0 is plain ground); an area mask selects them by bit.
  static constexpr int kAreaCount = 16;
  // Blocks the ground it stands on, top included.
  static constexpr int kObstacle = -1;

  // A solid obstacle's outline on the ground (x, y, z corners of a convex polygon; y unused)
  // and its height range. Triangles only block where they are, so a box standing on the
  // floor would leave the floor inside it walkable; its volume blocks that too.
  struct Volume {
    std::vector<float> outline;
    float minY = 0;
    float maxY = 0;
  };

  // Triangles wound so that cross(b - a, c - a) points up on walkable faces; obstacles may
  // wind either way. Indices out of range, and non-finite vertices, drop their triangle.
  void AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices, int area);
  // A box of `size` around `center` in the space of `localToWorld`.
  void AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size, int area);
  void AddBox(Vector3 center, Vector3 size, int area) {
    AddBox(Matrix4x4::identity(), center, size, area);
  }
  // The convex hull of `points`, given in the space of `localToWorld`.
  void AddConvexHull(const Matrix4x4& localToWorld, std::span<const Vector3> points, int area);
  void Clear();
  void Append(const NavMeshGeometry& other);

  bool Empty() const { return areas_.empty(); }
  int TriangleCount() const { return static_cast<int>(areas_.size()); }
  int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  // Flat arrays in the layout the builder rasterises from.
  const float* Vertices() const { return vertices_.data(); }
  const int* Triangles() const { return triangles_.data(); }
  // Per triangle: 0 for an obstacle, area + 1 for walkable ground.
  const std::uint8_t* Areas() const { return areas_.data(); }
  Bounds WorldBounds() const { return bounds_; }
  const std::vector<Volume>& Volumes() const { return volumes_; }
  bool HasWalkable() const { return walkableTriangles_ > 0; }

  // The area byte a triangle is stored with; an invalid area is plain ground.
  static std::uint8_t AreaCode(int area);

 private:
  void Grow(Vector3 v);
  // Adds a convex solid's faces, each turned to face away from `inside`.
  void AddVolume(std::span<const Vector3> world);
  void AddConvexFaces(std::span<const Vector3> world, std::vector<int>& indices, Vector3 inside,
                      int area);

  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<std::uint8_t> areas_;
  std::vector<Volume> volumes_;
  Bounds bounds_;
  int walkableTriangles_ = 0;
};

}  // namespace iron
