// Drives the level countdown: asks the level controller for its once-a-second tick in game
// time from the level's first frame. The controller stops the ticks when the level ends.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameController;

class LevelClock : public Script {
 public:
  static constexpr float kTickSeconds = 1.0f;

  Ref<GameController> controller;

  void Start() override;
};

}  // namespace iron
