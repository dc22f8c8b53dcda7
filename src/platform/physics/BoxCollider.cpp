/*
 * Turns a local size and the object's scale into a Bullet box, which takes half extents; unusable
 * sizes are refused when set and again after scaling.
 */
#include "platform/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace iron {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void BoxCollider::SetSize(Vector3 size) {
  if (!size.IsFinite() || size.x <= 0 || size.y <= 0 || size.z <= 0) {
    Refuse("size " + Text(size));
    return;
  }
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 lossyScale) const {
  // A mirrored object has a negative scale; the absolute value keeps the extents positive.
  const Vector3 half = Abs(Vector3::Scale(size_, lossyScale)) * 0.5f;
  const float smallest = std::min({half.x, half.y, half.z});
  if (!half.IsFinite() || smallest <= 0) {
    Refuse("scaled size " + Text(half * 2.0f));
    return nullptr;
  }
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps its margin inside the box; a thin plank needs a thinner one.
  const float margin = smallest * 0.5f;
  // With a smallest half extent of 0.02 the margin may be at most 0.01.
  if (margin < shape->getMargin()) shape->setMargin(margin);
  return shape;
}

}  // namespace iron
