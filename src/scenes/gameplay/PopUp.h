// A short-lived pop-up (a "+200" on the screen, a cross over the player's head): each time it
// is shown it drifts up for a moment and hides itself again, back where it started.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class PopUp : public Script {
 public:
  float showFor = 1.0f;  // seconds on screen
  Vector3 drift{0, 60, 0};  // per second, in the transform's units (pixels on the screen)

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Vector3 start_;
  float shown_ = 0;
  bool placed_ = false;
};

}  // namespace iron
