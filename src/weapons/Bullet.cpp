/*
 * Runs one pooled bullet from hand-out to return. OnSpawned arms it and books a timed return; the
 * first solid contact marks it done, leaves an impact, passes on damage if the layer matches and
 * sends it back at once. The same object flies again, so its flag and velocities are reset between
 * flights.
 */
#include "weapons/Bullet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Despawn.h"
#include "weapons/WeaponHits.h"
#include "weapons/aimNshoot.h"

namespace iron {

void Bullet::OnSpawned() {
  done_ = false;
  ObjectPool::Despawn(gameObject(), DestroyTime);
}

void Bullet::OnDespawned() {
  if (auto* body = GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

// Triggers (pickups, finish points, detection spheres) are passed through: a bullet stops on
// what is solid.
void Bullet::OnTriggerEnter(Collider& other) {
  if (done_ || other.IsTrigger()) return;
  done_ = true;
  GameObject* struck = other.gameObject();
  // The layer is an index and the mask holds one bit per layer: layer 9 is tested as 1 << 9 = 512.
  const bool onTarget = (TargetLayer & (1 << struck->Layer())) != 0;
  LeaveImpact(onTarget);
  if (onTarget) WeaponHits::Hurt(*struck, DamageAmount);
  ObjectPool::Despawn(gameObject());
}

void Bullet::LeaveImpact(bool pooled) const {
  const GameObject* effect = ImpactEffect.get();
  if (effect == nullptr) return;
  const Vector3 at = transform()->Position();
  if (pooled) {
    ObjectPool::Spawn(aimNshoot::kPool, effect, at, Quaternion::identity());
    return;
  }
  // Nothing takes a loose impact back: it goes by itself.
  if (GameObject* loose = Instantiate(effect, at, Quaternion::identity())) {
    const Despawn* timer = loose->GetComponent<Despawn>();
    // The effect's own Despawn time is used when it has one, otherwise 2 seconds.
    Destroy(loose, timer != nullptr ? timer->Time : kLooseImpactLife);
  }
}

const MethodTable& Bullet::Methods() const {
  // The two pool callbacks are not virtual overrides, so this table lists them by name and chains
  // to Script's.
  static const MethodTable table{{Method<&Bullet::OnSpawned>("OnSpawned"),
                                  Method<&Bullet::OnDespawned>("OnDespawned")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
