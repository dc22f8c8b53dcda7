// CapsuleCollider: a cylinder with half-sphere ends along one local axis (0 = X, 1 = Y,
// 2 = Z); the height is end to end, so a height below twice the radius gives a ball.
#pragma once

#include "platform/physics/Collider.h"

namespace iron {

class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  void SetDirection(int axis);

  Bounds LocalBounds() const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace iron
