// CompanionLead: the point the player's companions follow, kept a little ahead of whichever
// form the player is in (the one the radar follows: the robot, the car or the rolling ball).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Handler;

class CompanionLead : public Script {
 public:
  Ref<Handler> handler;

  void Update() override;

 private:
  bool started_ = false;
  Vector3 lastPosition_;
  Vector3 heading_;  // flat, of unit length once the form has moved
};

}  // namespace iron
