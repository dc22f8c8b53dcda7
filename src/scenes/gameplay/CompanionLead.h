// CompanionLead: the point the player's companions follow, kept on whichever form the player
// is in (the one the radar follows: the robot, the car or the rolling ball).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Handler;

class CompanionLead : public Script {
 public:
  Ref<Handler> handler;

  void Update() override;
};

}  // namespace iron
