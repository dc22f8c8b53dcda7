#include "weapons/GunProjectile.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/TrafficCar.h"
#include "platform/physics/Collider.h"
#include "weapons/MeshDestroy.h"

namespace iron {

// Set on each flight, after a copy of the template has taken its fields.
void GunProjectile::OnEnable() {
  radius = colliderRadius;
  hitOffset = collideOffset;
  impact = impactParticle;
  impactLifetime = 3;
  Projectile::OnEnable();
}

GameObject* GunProjectile::TaggedUpwards(GameObject* object, std::string_view tag) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->Parent()) {
    if (t->gameObject()->CompareTag(tag)) return t->gameObject();
  }
  return nullptr;
}

void GunProjectile::Wreck(GameObject& car) {
  if (auto* traffic = car.GetComponent<TrafficCar>()) traffic->crashed = true;
  if (auto* mesh = car.GetComponentInChildren<MeshDestroy>()) mesh->DestroyMesh();
}

void GunProjectile::OnProjectileHit(const RaycastHit& hit) {
  GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
  if (!struck || (_Mask & (1 << struck->Layer())) == 0) return;
  if (GameObject* car = TaggedUpwards(struck, "TrafficCar")) {
    Wreck(*car);
    return;
  }
  if (TaggedUpwards(struck, "SpaceShip") || TaggedUpwards(struck, "Enemy")) {
    struck->SendMessageUpwards("RecieveDamage", kDamage);
  }
}

}  // namespace iron
