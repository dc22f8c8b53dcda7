// Mesh: the geometry a renderer draws and a convex collider or the navigation builder may read:
// vertices, normals and texture coordinates, one triangle list per sub-mesh, and local bounds.
//
// Winding: a triangle (a, b, c) faces the way cross(b - a, c - a) points, which is outward on a
// closed mesh. In the engine's left-handed world that front face is seen clockwise, so the
// renderer culls counter-clockwise (screen-space) triangles as back faces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace iron {

class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& UV() const { return uv_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  // Replacing the vertices keeps normals, UVs and triangles only while they still fit.
  void SetVertices(std::vector<Vector3> vertices);
  // Normals and UVs must have one entry per vertex (or none); others are refused and logged.
  void SetNormals(std::vector<Vector3> normals);
  void SetUV(std::vector<Vector2> uv);

  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  // The indices of one sub-mesh, three per triangle; empty (and logged) for a bad index.
  const std::vector<int>& GetTriangles(int subMesh) const;
  // Triangles with an index outside the vertices, and a trailing partial triangle, are
  // dropped with a log line. The sub-mesh list grows to hold `subMesh`.
  void SetTriangles(std::vector<int> triangles, int subMesh = 0);
  // Every sub-mesh's triangles, in order.
  std::vector<int> Triangles() const;
  int TriangleCount() const;

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds);
  // The box around the vertices; an empty mesh has an empty box at the origin.
  void RecalculateBounds();
  // Area-weighted normals of the triangles that share each vertex.
  void RecalculateNormals();
  void Clear();

  bool IsEmpty() const { return vertices_.empty() || TriangleCount() == 0; }
  // Rises with every change, so a renderer knows when to upload the mesh again. No two
  // meshes share a version, so a version alone tells one mesh state from every other.
  std::uint64_t Version() const { return version_; }

 private:
  bool FitsVertices(const std::vector<int>& triangles) const;
  void Touch() { version_ = NextVersion(); }
  static std::uint64_t NextVersion();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> subMeshes_;
  Bounds bounds_;
  std::uint64_t version_ = NextVersion();
};

}  // namespace iron
