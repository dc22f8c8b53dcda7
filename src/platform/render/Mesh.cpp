/*
 * Holds mesh data so that its parts fit together: the setters check sizes and indices against the
 * current vertices, so vertices go in before normals, texture coordinates and triangles. Each
 * accepted change ends in Touch(), which takes a new version number for renderers to compare.
 * Bounds and normals do not follow the vertices by themselves; after moving vertices, a caller
 * asks for RecalculateBounds() and RecalculateNormals().
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/services/Debug.h"

namespace iron {

// One counter serves all meshes, so each call gives a number not handed out before, starting at 1.
std::uint64_t Mesh::NextVersion() {
  static std::uint64_t last = 0;
  return ++last;
}

namespace {
// Gives GetTriangles a list that outlives the call, to return by reference for a bad index.
const std::vector<int> kNoTriangles;

std::string Label(const Mesh& mesh) {
  return "Mesh '" + (mesh.name.empty() ? std::string("unnamed") : mesh.name) + "'";
}
}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  // Stored first, because FitsVertices checks against vertices_. With an equal count, old normals
  // and UVs stay even if the shape differs.
  vertices_ = std::move(vertices);
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  for (auto& triangles : subMeshes_) {
    if (!FitsVertices(triangles)) {
      Debug::LogWarning(Label(*this) + ": triangles no longer fit the new vertices; cleared");
      // The emptied sub-mesh keeps its place, so the indices of later ones do not shift.
      triangles.clear();
    }
  }
  Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!normals.empty() && normals.size() != vertices_.size()) {
    Debug::LogError(Label(*this) + ": " + std::to_string(normals.size()) + " normals for " +
                    std::to_string(vertices_.size()) + " vertices; ignored");
    return;
  }
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) {
    Debug::LogError(Label(*this) + ": " + std::to_string(uv.size()) + " texture coordinates for " +
                    std::to_string(vertices_.size()) + " vertices; ignored");
    return;
  }
  uv_ = std::move(uv);
  Touch();
}

void Mesh::SetSubMeshCount(int count) {
  // Shrinking drops the last sub-meshes with their triangles, growing adds empty ones, and a
  // negative count acts as 0.
  subMeshes_.resize(static_cast<std::size_t>(std::max(0, count)));
  Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    Debug::LogError(Label(*this) + " has no sub-mesh " + std::to_string(subMesh));
    return kNoTriangles;
  }
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

bool Mesh::FitsVertices(const std::vector<int>& triangles) const {
  const int count = VertexCount();
  return std::all_of(triangles.begin(), triangles.end(),
                     [count](int i) { return i >= 0 && i < count; });
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0) {
    Debug::LogError(Label(*this) + ": no sub-mesh " + std::to_string(subMesh));
    return;
  }
  // Trimmed before the range check, whose loop reads three indices at a time: 7 indices become 6.
  if (triangles.size() % 3 != 0) {
    Debug::LogError(Label(*this) + ": a triangle list needs three indices per triangle; the " +
                    "last partial triangle is dropped");
    triangles.resize(triangles.size() - triangles.size() % 3);
  }
  // With four vertices, {0, 1, 2, 2, 3, 4} keeps its first triangle; index 4 is out of range, so
  // (6 - 3) / 3 = 1 is reported as dropped.
  if (!FitsVertices(triangles)) {
    std::vector<int> kept;
    const int count = VertexCount();
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
      const bool fits = std::all_of(triangles.begin() + static_cast<long>(t),
                                    triangles.begin() + static_cast<long>(t) + 3,
                                    [count](int i) { return i >= 0 && i < count; });
      if (fits)
        kept.insert(kept.end(), triangles.begin() + static_cast<long>(t),
                    triangles.begin() + static_cast<long>(t) + 3);
    }
    Debug::LogError(Label(*this) + ": triangles refer to missing vertices; " +
                    std::to_string((triangles.size() - kept.size()) / 3) + " dropped");
    triangles = std::move(kept);
  }
  if (subMesh >= SubMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
  Touch();
}

std::vector<int> Mesh::Triangles() const {
  std::vector<int> all;
  all.reserve(static_cast<std::size_t>(TriangleCount()) * 3);
  for (const auto& triangles : subMeshes_)
    all.insert(all.end(), triangles.begin(), triangles.end());
  return all;
}

int Mesh::TriangleCount() const {
  std::size_t count = 0;
  for (const auto& triangles : subMeshes_) count += triangles.size() / 3;
  return static_cast<int>(count);
}

void Mesh::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    SetBounds(Bounds());
    return;
  }
  // Starts from a real vertex, as starting from zero would pull the origin into the box.
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  SetBounds(Bounds::FromMinMax(lo, hi));
}

// Sums are kept per vertex index, so two vertices at one position get separate normals and a hard
// edge between them stays hard.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(vertices_.size());
  for (const auto& triangles : subMeshes_) {
    // Indices are used directly because SetTriangles and SetVertices keep them within the
    // vertices.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const auto a = static_cast<std::size_t>(triangles[t]);
      const auto b = static_cast<std::size_t>(triangles[t + 1]);
      const auto c = static_cast<std::size_t>(triangles[t + 2]);
      // Unnormalised, so larger triangles weigh more.
      const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
  }
  for (Vector3& n : normals) n = n.Normalized();
  normals_ = std::move(normals);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  Touch();
}

}  // namespace iron
