// PositionManager: lifts its object 10 m, once, when it first runs (something set on the
// ground in the scene that belongs in the air).
#pragma once

#include "platform/core/Script.h"

namespace iron {

class PositionManager : public Script {
 public:
  static constexpr float kLift = 10;

  void Start() override;
};

}  // namespace iron
