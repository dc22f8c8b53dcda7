// Turns a pickup slowly and bobs it over its spot, so it catches the eye from afar.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class PickupSpin : public Script {
 public:
  float degreesPerSecond = 90;
  float bobHeight = 0.25f;

  void Start() override;
  void Update() override;

 private:
  Vector3 rest_;
  float phase_ = 0;
};

}  // namespace iron
