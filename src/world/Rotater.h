// Rotater: holds another object's pitch at its own value every frame (set from the scene or
// an animation).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "world/TestRotation.h"

namespace iron {

class Rotater : public Script {
 public:
  float rotX = 0;  // degrees
  Ref<TestRotation> rotatee;

  void Update() override;
};

}  // namespace iron
