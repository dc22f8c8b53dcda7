// The animator controllers of the player's forms: the robot's locomotion ("Grounded" and
// "Airborne", driven by the third-person character's floats and bools) and the transformation
// models' "Transform" (an idle pose, then the change played forwards or backwards once).
#pragma once

#include <memory>

namespace iron {

class AnimatorController;

struct PlayerAnimators {
  static constexpr float kStepCycle = 0.8f;       // seconds of one stride at a run
  static constexpr float kTransformLength = 1.0f;  // within the 1.2 s wait of every change

  static std::shared_ptr<const AnimatorController> Robot();
  static std::shared_ptr<const AnimatorController> Transform();
};

}  // namespace iron
