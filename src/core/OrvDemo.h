// Test buttons for a scene: each entry point forwards to the session's operation of the same
// name, so a level's flow can be played through without the fights that normally drive it.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class OrvDemo : public Script {
 public:
  void TaskComplete();
  void GameLoose(int index);
  void PauseTimer();
  void ResumeTimer();

  const MethodTable& Methods() const override;
};

}  // namespace iron
