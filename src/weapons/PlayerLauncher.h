// The weapon-system launcher as the forms and ships carry it: one tagged "Shotgun" fires on
// the button "Shootgun", one tagged "Rocket" on "Rocket". A player's launcher turns to where
// the screen centre looks while the move stick is left alone and fires along its mount while
// the stick moves; one tagged "AirTarget" keeps turned to the player instead.
#pragma once

#include <string_view>

#include "platform/packages/Launcher.h"

namespace iron {

class PlayerLauncher : public Launcher {
 public:
  static constexpr float kAimDistance = 500;

  bool IsPlayer = true;
  // The stick is in use: the launcher keeps its mount's direction.
  bool isFireForward = false;
  // Runs the package's own ray aim (from the camera centre onto what it meets) as well.
  bool OnActive = false;

  // The button that fires it, empty when its tag names none.
  std::string_view InputName() const;

  void Update() override;
  void FixedUpdate() override;

 private:
  // A press seen in a frame fires in the next physics step, even when that frame had none.
  bool pressed_ = false;
};

}  // namespace iron
