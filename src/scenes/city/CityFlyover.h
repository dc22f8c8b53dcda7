// CityFlyover: swings its camera round a point at a height, looking down at it, so a scene
// shows itself without a player.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class CityFlyover final : public Script {
 public:
  Vector3 centre;
  float radius = 160;
  float height = 70;
  float degreesPerSecond = 6;
  float angle = 30;

  void LateUpdate() override;
};

}  // namespace iron
