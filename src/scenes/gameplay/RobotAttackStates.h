// The robot's attack states, added to its locomotion controller: the three kicks and three
// punches of the combo (a kick step goes on to a punch step and back), the fire-ball throw, the
// super punch's leap and the heavy punch, each with the events that arm its hit boxes, show
// its splash, throw, blast and restart the combo.
#pragma once

#include "platform/animation/AnimatorController.h"

namespace iron {

struct RobotAttackStates {
  static void AddTo(AnimatorController::Definition& robot);
};

}  // namespace iron
