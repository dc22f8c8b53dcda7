// DriveHud: the test drive's read-out of the car's speed and gear.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class CarController;
class Text;

class DriveHud : public Script {
 public:
  Ref<CarController> car;
  Ref<Text> readout;

  DriveHud() = default;
  DriveHud(const DriveHud& other) = default;

  void Update() override;

 private:
  int shownKmh_ = -1;
  int shownGear_ = 0;
};

}  // namespace iron
