// TankShell: the tank gun's round. It flies and hits as a Projectile and bursts where it
// lands: everything within the blast is hurt, wrecks shatter, traffic cars crash and loose
// bodies are thrown about (AreaBlast), so one shot clears a street corner.
#pragma once

#include "platform/packages/Projectile.h"

namespace iron {

class TankShell : public Projectile {
 public:
  float blastRadius = 6;
  float blastPower = 2500;

 protected:
  void OnProjectileHit(const RaycastHit& hit) override;
};

}  // namespace iron
