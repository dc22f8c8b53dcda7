/*
 * Works on the world Euler angles; a pitch is set as given but wrapped when read, so -30 reads
 * back as 330.
 */
#include "world/TestRotation.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace iron {

float TestRotation::rotX() const {
  const float x = std::fmod(transform()->EulerAngles().x, 360.0f);
  return x < 0 ? x + 360.0f : x;
}

void TestRotation::SetRotX(float degrees) {
  const Vector3 euler = transform()->EulerAngles();
  transform()->SetEulerAngles({degrees, euler.y, euler.z});
}

}  // namespace iron
