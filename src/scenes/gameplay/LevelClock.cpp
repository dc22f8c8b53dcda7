/*
 * Schedules the controller's GameTimer by name, first one second after Start, or logs an error
 * when no controller is set.
 */
#include "scenes/gameplay/LevelClock.h"

#include "level/GameController.h"
#include "platform/services/Debug.h"

namespace iron {

void LevelClock::Start() {
  if (!controller) {
    Debug::LogError("LevelClock: no level controller is set, so the countdown will not run");
    return;
  }
  controller->InvokeRepeating("GameTimer", kTickSeconds, kTickSeconds);
}

}  // namespace iron
