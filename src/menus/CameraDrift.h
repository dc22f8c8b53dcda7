// Swings a camera slowly to and fro about a point it keeps looking at, in real time, so the
// scene behind a menu lives without drawing the eye from the buttons.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class CameraDrift : public Script {
 public:
  Vector3 target;
  // Where the camera looks, from the target: off to one side puts the target in a corner.
  Vector3 lookOffset{0, 1, 0};
  float distance = 8;
  float height = 2.2f;
  float centreDegrees = 200;  // where the swing is centred, about the target's vertical
  float swingDegrees = 25;    // how far either side it goes
  float secondsPerSwing = 24;

  void LateUpdate() override;

 private:
  float elapsed_ = 0;
};

}  // namespace iron
