// BoxCollider: an oriented box given by its size and centre in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace iron {

class BoxCollider final : public Collider {
 public:
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);

  Bounds LocalBounds() const override { return Bounds(Center(), size_); }
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace iron
