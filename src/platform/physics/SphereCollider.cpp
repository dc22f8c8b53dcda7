/*
 * Builds Bullet's sphere and the world bounds from one radius, both scaled by the largest scale
 * axis so that they agree in size.
 */
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"

namespace iron {

namespace {
// Signs are dropped so that mirrored objects keep a positive radius: (-3, 1, 2) gives 3.
float LargestAxis(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius <= 0) {
    Refuse("radius " + Text(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 lossyScale) const {
  const float radius = radius_ * LargestAxis(lossyScale);
  // A valid radius can still fail once scaled, by a zero scale or an overflow; the caller then
  // gets null.
  if (!std::isfinite(radius) || radius <= 0) {
    Refuse("scaled radius " + Text(radius));
    return nullptr;
  }
  return std::make_unique<btSphereShape>(radius);
}

Bounds SphereCollider::WorldBounds() const {
  const Transform* t = transform();
  const float radius = radius_ * LargestAxis(t->LossyScale());
  // Bounds takes full edge lengths, hence the diameter.
  return Bounds(t->TransformPoint(Center()), Vector3::one() * (2 * radius));
}

}  // namespace iron
