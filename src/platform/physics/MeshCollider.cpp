/*
 * Makes a convex hull from the points chosen by Vertices(): the collider's own list, else its
 * mesh, else the mesh of a MeshFilter on the object. Each setter clears the other's source, so the
 * latest accepted call decides. Both the bounds and the shape read through Vertices(), and the
 * shape checks the points again because scaling can spoil a good list.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace iron {

namespace {

Bounds Enclosing(const std::vector<Vector3>& points) {
  if (points.empty()) return {};
  Bounds out(points.front(), Vector3::zero());
  for (const Vector3& p : points) out.Encapsulate(p);
  return out;
}

// A hull needs some extent in at least two directions to have a surface worth touching.
bool HasArea(const Bounds& b) {
  // A flat sheet of 2 by 0 by 3 passes with two extents; points along one axis fail.
  const Vector3 s = b.size();
  const float dims[3] = {s.x, s.y, s.z};
  return std::count_if(dims, dims + 3, [](float d) { return d > 1e-5f; }) >= 2;
}

// Gives Vertices() something to refer to when there is no source, as it returns a reference.
const std::vector<Vector3> kNoVertices;

}  // namespace

const std::vector<Vector3>& MeshCollider::Vertices() const {
  if (!vertices_.empty()) return vertices_;
  if (mesh_ != nullptr) return mesh_->Vertices();
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter != nullptr && filter->sharedMesh() != nullptr) return filter->sharedMesh()->Vertices();
  return kNoVertices;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  vertices_.clear();
  ShapeChanged();
}

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
  for (const Vector3& v : vertices) {
    if (!v.IsFinite()) {
      Refuse("vertex " + Text(v));
      return;
    }
  }
  // An empty list is accepted: it drops the mesh too, and Vertices() falls back to the MeshFilter.
  if (!vertices.empty() && !HasArea(Enclosing(vertices))) {
    Refuse("vertices that span no area around " + Text(vertices.front()));
    return;
  }
  vertices_ = std::move(vertices);
  mesh_.reset();
  ShapeChanged();
}

Bounds MeshCollider::LocalBounds() const {
  Bounds b = Enclosing(Vertices());
  b.center += Center();
  return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 lossyScale) const {
  const std::vector<Vector3>& source = Vertices();
  if (source.empty()) {
    Refuse("an empty vertex list");
    return nullptr;
  }
  std::vector<Vector3> scaled;
  scaled.reserve(source.size());
  for (const Vector3& v : source) scaled.push_back(Vector3::Scale(v, lossyScale));
  const bool finite =
      std::all_of(scaled.begin(), scaled.end(), [](const Vector3& v) { return v.IsFinite(); });
  // Scale (1, 0, 0) flattens any mesh to a line, and a huge scale can overflow to infinity.
  if (!finite || !HasArea(Enclosing(scaled))) {
    Refuse("hull of " + std::to_string(source.size()) + " vertices at scale " + Text(lossyScale));
    return nullptr;
  }
  auto shape = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounds, which are then computed once below instead of for each
  // point.
  for (const Vector3& v : scaled) shape->addPoint(ToBt(v), false);
  shape->recalcLocalAabb();
  // Keep only the hull's corners, so a dense mesh costs no more to test than its hull.
  if (scaled.size() > 16) shape->optimizeConvexHull();
  shape->setMargin(0.01f);
  return shape;
}

}  // namespace iron
