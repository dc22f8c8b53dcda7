/*
 * Centres the blast on the contact point, not on the shell's own position.
 */
#include "world/TankShell.h"

#include "platform/physics/RaycastHit.h"
#include "player/AreaBlast.h"

namespace iron {

void TankShell::OnProjectileHit(const RaycastHit& hit) {
  AreaBlast::Explode(hit.point, blastRadius, blastPower);
}

}  // namespace iron
