/*
 * Checks and stores the capsule's radius, height and axis, and builds the matching Bullet shape
 * for the object's scale. The stored height is end to end, while Bullet wants only the cylinder
 * between the centres of the two caps, so building takes the caps off. A refused setter keeps the
 * old value and leaves the shape alone.
 */
#include "platform/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace iron {

void CapsuleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius <= 0) {
    Refuse("radius " + Text(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height) || height < 0) {
    Refuse("height " + Text(height));
    return;
  }
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Refuse("direction " + std::to_string(axis) + " (0 = X, 1 = Y, 2 = Z)");
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

Bounds CapsuleCollider::LocalBounds() const {
  Vector3 size = Vector3::one() * (2 * radius_);
  size[direction_] = std::max(height_, 2 * radius_);
  return Bounds(Center(), size);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 lossyScale) const {
  const Vector3 s{std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
  const int a = direction_;
  // The cross-section has to stay round, so the larger of the two other scales wins. Radius 0.5
  // and height 2 along Y at scale (1, 2, 3) give radius 1.5 and height 4, leaving a cylinder of 1.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float radius = radius_ * across;
  const float height = height_ * s[a];
  if (!std::isfinite(radius) || !std::isfinite(height) || radius <= 0) {
    Refuse("scaled radius " + Text(radius));
    return nullptr;
  }
  const float cylinder = std::max(0.0f, height - 2 * radius);
  // Bullet has one class per axis; the plain one stands along Y.
  if (a == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace iron
