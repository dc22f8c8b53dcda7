#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"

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
  const Vector3 s = b.size();
  const float dims[3] = {s.x, s.y, s.z};
  return std::count_if(dims, dims + 3, [](float d) { return d > 1e-5f; }) >= 2;
}

}  // namespace

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
  for (const Vector3& v : vertices) {
    if (!v.IsFinite()) {
      Refuse("vertex " + Text(v));
      return;
    }
  }
  if (!vertices.empty() && !HasArea(Enclosing(vertices))) {
    Refuse("vertices that span no area around " + Text(vertices.front()));
    return;
  }
  vertices_ = std::move(vertices);
  ShapeChanged();
}

Bounds MeshCollider::LocalBounds() const {
  Bounds b = Enclosing(vertices_);
  b.center += Center();
  return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 lossyScale) const {
  if (vertices_.empty()) {
    Refuse("an empty vertex list");
    return nullptr;
  }
  std::vector<Vector3> scaled;
  scaled.reserve(vertices_.size());
  for (const Vector3& v : vertices_) scaled.push_back(Vector3::Scale(v, lossyScale));
  if (!HasArea(Enclosing(scaled))) {
    Refuse("scale " + Text(lossyScale));
    return nullptr;
  }
  auto shape = std::make_unique<btConvexHullShape>();
  for (const Vector3& v : scaled) shape->addPoint(ToBt(v), false);
  shape->recalcLocalAabb();
  // Keep only the hull's corners, so a dense mesh costs no more to test than its hull.
  if (scaled.size() > 16) shape->optimizeConvexHull();
  shape->setMargin(0.01f);
  return shape;
}

}  // namespace iron
