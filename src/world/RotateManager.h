// RotateManager: a turret turned by the touch stick: sideways turns it about the vertical,
// accumulating; up and down pitch its gun within limits.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;

class RotateManager : public Script {
 public:
  float speed = 5;
  float mouseX = 0;
  float mouseY = 0;
  float minVertLimit = 50;
  float maxVertLimit = 50;
  Ref<GameObject> _Gun;
  Vector3 UpdownCurrentRotation;
  Vector3 UpDownRotationAngle;

  void Update() override;
};

}  // namespace iron
