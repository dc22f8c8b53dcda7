/*
 * Sets off an area blast at the point the rocket strikes.
 */
#include "weapons/RocketProjectile.h"

#include "player/AreaBlast.h"

namespace iron {

void RocketProjectile::OnProjectileHit(const RaycastHit& hit) {
  AreaBlast::Explode(hit.point, blastRadius, blastPower);
}

}  // namespace iron
