/*
 * Collects button presses per frame and spends them in the physics step, after the launcher has
 * been turned, so a shot leaves along the current aim.
 */
#include "weapons/PlayerLauncher.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapons/CentreAim.h"
#include "weapons/VirtualInput.h"

namespace iron {

std::string_view PlayerLauncher::InputName() const {
  if (gameObject()->CompareTag("Shotgun")) return "Shootgun";
  if (gameObject()->CompareTag("Rocket")) return "Rocket";
  // An empty name makes Update skip the button, so such a launcher never fires from a press.
  return {};
}

void PlayerLauncher::Update() {
  const std::string_view button = InputName();
  if (!button.empty() && VirtualInput::GetButtonDown(button)) pressed_ = true;
}

void PlayerLauncher::FixedUpdate() {
  Launcher::FixedUpdate();
  isFireForward = !(CentreAim::StickIdle() && IsPlayer);
  if (gameObject()->CompareTag("AirTarget")) {
    if (GameObject* player = GameObject::FindWithTag("Player")) {
      AimAt(player->transform()->Position());
    }
  } else if (!isFireForward) {
    Ray centre;
    if (CentreAim::CentreRay(centre)) {
      AimAt(CentreAim::AimPoint(*transform(), centre, kAimDistance, aimMask));
    }
  }
  if (OnActive) AimByCamera(kAimDistance);
  if (!pressed_) return;
  // Several presses between two physics steps merge into one shot.
  pressed_ = false;
  Fire();
}

}  // namespace iron
