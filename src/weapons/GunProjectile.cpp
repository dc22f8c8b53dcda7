/*
 * Fits the shared Projectile to a gun round. Each enable copies this class's settings into the
 * base's fields before the base's own OnEnable runs, and each hit is filtered by layer, then
 * handled by kind of target.
 */
#include "weapons/GunProjectile.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "weapons/WeaponHits.h"

namespace iron {

// Set on each flight, after a copy of the template has taken its fields.
void GunProjectile::OnEnable() {
  radius = colliderRadius;
  hitOffset = collideOffset;
  impact = impactParticle;
  impactLifetime = 3;
  Projectile::OnEnable();
}

void GunProjectile::OnProjectileHit(const RaycastHit& hit) {
  GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
  if (!struck || (_Mask & (1 << struck->Layer())) == 0) return;
  // A wrecked car or prop ends the handling here, so it is not sent damage as well.
  if (WeaponHits::WreckTrafficCar(struck) || WeaponHits::WreckProp(struck)) return;
  if (WeaponHits::TaggedUpwards(struck, "SpaceShip") || WeaponHits::TaggedUpwards(struck, "Enemy")) {
    struck->SendMessageUpwards("RecieveDamage", kDamage);
  }
}

}  // namespace iron
