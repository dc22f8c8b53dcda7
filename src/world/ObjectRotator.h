// ObjectRotator: spins its object about one of its local axes at a steady rate, keeping the
// other two angles it was placed with (a fan, a wheel, a sign).
#pragma once

#include <cstdint>

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class ObjectRotator : public Script {
 public:
  enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

  Axis RotateAxis = Axis::Y;
  float RotarSpeed = 0;  // degrees a second
  float rotateDegree = 0;
  Vector3 OriginalRotate;

  void Start() override;
  void Update() override;
};

}  // namespace iron
