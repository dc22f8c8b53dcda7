// A launcher's rocket: it flies as a Projectile and where it strikes it blows up, an area blast
// that crashes traffic, shatters props, hurts what stands near and throws bodies about.
#pragma once

#include "platform/packages/Projectile.h"

namespace iron {

class RocketProjectile : public Projectile {
 public:
  float blastRadius = 7;
  float blastPower = 1200;

 protected:
  void OnProjectileHit(const RaycastHit& hit) override;
};

}  // namespace iron
