// SphereCollider: a ball of a radius around its centre; the object's largest scale axis
// scales the radius.
#pragma once

#include "platform/physics/Collider.h"

namespace iron {

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  Bounds LocalBounds() const override { return Bounds(Center(), Vector3::one() * (2 * radius_)); }
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;

 protected:
  Bounds WorldBounds() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace iron
