/*
 * Each frame the gun turns to the point under the screen centre while the stick is idle, recolours
 * the crosshair and then polls its button, so a shot uses the aim of its own frame. Firing copies
 * the current round into the launcher's projectile slot and leaves the launch to Launcher. Aim and
 * crosshair share one reach and mask.
 */
#include "weapons/ProjectileGun.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "platform/ui/Image.h"
#include "player/Handler.h"
#include "weapons/CentreAim.h"
#include "weapons/GunProjectile.h"
#include "weapons/VirtualInput.h"

namespace iron {

Color ProjectileGun::CrosshairColour(const GameObject* underCentre) {
  return underCentre && CentreAim::IsShootable(*underCentre) ? Color::red() : Color::green();
}

std::string_view ProjectileGun::InputName() const {
  return gameObject()->CompareTag("Shotgun") ? "Shootgun" : "Gun";
}

bool ProjectileGun::Fire() {
  // With no rounds listed, the launcher fires whatever projectile it already holds.
  if (projectiles.empty()) return Launcher::Fire();
  // With three rounds the valid indices are 0 to 2; a 3 or a -1 is reported and reset to 0, so one
  // bad value warns once.
  if (currentProjectile < 0 || currentProjectile >= static_cast<int>(projectiles.size())) {
    Debug::LogWarning("Gun \"" + gameObject()->name + "\": round " +
                      std::to_string(currentProjectile) + " does not exist, the first is used");
    currentProjectile = 0;
  }
  projectile = projectiles[static_cast<std::size_t>(currentProjectile)];
  return Launcher::Fire();
}

// A gun round picks what it hurts by tag: the launcher's plain damage is not sent as well.
void ProjectileGun::OnFired(GameObject& shot) {
  if (auto* round = shot.GetComponent<GunProjectile>()) round->targetMask = 0;
}

void ProjectileGun::Update() {
  if (IsPlayer && CentreAim::StickIdle()) AimAtCentre();
  ColourCrosshair();
  if (VirtualInput::GetButtonDown(InputName())) Fire();
}

void ProjectileGun::AimAtCentre() {
  Ray ray;
  if (!CentreAim::CentreRay(ray)) return;
  AimAt(CentreAim::AimPoint(*transform(), ray, kAimDistance, aimMask));
}

void ProjectileGun::ColourCrosshair() {
  Handler* handler = Handler::Instance.get();
  Image* crosshair = handler ? handler->cosshairImage.get() : nullptr;
  if (crosshair == nullptr) return;
  Ray ray;
  if (!CentreAim::CentreRay(ray)) return;
  if (GameObject* under = CentreAim::UnderCentre(ray, *transform(), kAimDistance, aimMask)) {
    crosshair->color = CrosshairColour(under);
  }
}

}  // namespace iron
