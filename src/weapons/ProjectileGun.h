// A form's gun: a Launcher that fires the current round of `projectiles` on its button ("Gun",
// or "Shootgun" for a gun tagged "Shotgun"), aims where the screen centre looks while the
// player leaves the stick alone, and colours the crosshair by what the centre is on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/packages/Launcher.h"

namespace iron {

class GameObject;

class ProjectileGun : public Launcher {
 public:
  // How far the centre aim and the crosshair test reach.
  static constexpr float kAimDistance = 1000;

  std::vector<Ref<GameObject>> projectiles;
  int currentProjectile = 0;
  bool IsPlayer = true;

  ProjectileGun() { speed = 500; }

  // Red over something to shoot at, green over anything else or nothing.
  static Color CrosshairColour(const GameObject* underCentre);
  // What the gun listens to.
  std::string_view InputName() const;

  bool Fire() override;
  void Update() override;

 protected:
  void OnFired(GameObject& shot) override;

 private:
  void AimAtCentre();
  void ColourCrosshair();
};

}  // namespace iron
