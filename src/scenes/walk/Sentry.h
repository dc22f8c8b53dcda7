// Sentry: a standing robot of the test walk that can be knocked about. Each blow takes a
// quarter of its health bar and plays "Hit"; the last one plays "Dead" and takes it off the
// radar, and a few seconds later it stands up again with a full bar.
#pragma once

#include <memory>

#include "platform/core/Coroutine.h"
#include "platform/core/Script.h"

namespace iron {

class AnimatorController;

class Sentry : public Script {
 public:
  float blow = 0.25f;         // of the bar, per hit
  float standUpAfter = 4.0f;  // seconds down

  void TakeHit();
  bool Down() const { return down_; }

  // Idle, "Hit" on trigger "Hit" while bool "Alive", "Dead" on trigger "Die", back up on "Alive".
  static std::shared_ptr<const AnimatorController> Controller();

 private:
  Coroutine StandUp();
  bool down_ = false;
};

}  // namespace iron
