// CarCanvas: the car's controls take the place of the robot's: shown, they hide the robot's
// panel; hidden, they bring it back.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;

class CarCanvas : public Script {
 public:
  Ref<GameObject> RobotCanvas;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace iron
