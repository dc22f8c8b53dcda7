// A form gun's round: it flies as a Projectile (a swept ball, so a fast round never passes
// through a thin target) and on a hit within `_Mask` crashes and wrecks a traffic car or
// hands a ship or an enemy 100 damage. It carries its tracer and leaves its impact.
#pragma once

#include <cstdint>

#include "platform/packages/Projectile.h"
#include "platform/physics/Physics.h"

namespace iron {

class GunProjectile : public Projectile {
 public:
  static constexpr float kDamage = 100;

  std::int32_t _Mask = Physics::AllLayers;
  Ref<GameObject> impactParticle;
  Ref<GameObject> projectileParticle;
  Ref<GameObject> muzzleParticle;
  float colliderRadius = 1;
  float collideOffset = 0.15f;

  void OnEnable() override;

 protected:
  void OnProjectileHit(const RaycastHit& hit) override;
};

}  // namespace iron
