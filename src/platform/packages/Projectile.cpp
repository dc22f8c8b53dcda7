/*
 * Flies a shot one fixed step at a time, sweeping the path ahead before travelling it. Launch sets
 * the velocity; FixedUpdate sweeps and then flies on, hits or times out; Hit sends the damage,
 * tells listeners, leaves the effect and removes the shot. Both Hit and Remove set hit_, which
 * stops further steps until OnEnable clears it for the next flight from a pool.
 */
#include "platform/packages/Projectile.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/ShotQuery.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

void Projectile::Launch(Vector3 velocity, Ref<GameObject> shooter) {
  if (!velocity.IsFinite()) {
    Debug::LogWarning("Projectile '" + gameObject()->name + "': launch velocity " + Text(velocity) +
                      " refused");
    // A refused velocity becomes zero, so without gravity the shot stays where it is until its
    // lifetime runs out.
    velocity = Vector3::zero();
  }
  owner = std::move(shooter);
  velocity_ = velocity;
  if (Rigidbody* body = MovingBody()) body->SetVelocity(velocity);
}

Vector3 Projectile::Velocity() const {
  const Rigidbody* body = MovingBody();
  return body != nullptr ? body->Velocity() : velocity_;
}

void Projectile::OnEnable() {
  // A pooled shot flies again from the start.
  age_ = 0;
  hit_ = false;
  facing_ = Vector3::zero();
}

Rigidbody* Projectile::MovingBody() const {
  Rigidbody* body = GetComponent<Rigidbody>();
  return body != nullptr && !body->IsKinematic() ? body : nullptr;
}

void Projectile::FixedUpdate() {
  if (hit_) return;
  const float dt = Time::FixedDeltaTime();
  Rigidbody* body = MovingBody();
  Vector3 velocity = body != nullptr ? body->Velocity() : velocity_;
  float fall = 0;  // what gravity adds to this step's path
  if (body == nullptr && useGravity) velocity += Physics::gravity() * dt;
  // Half g t squared, added to the sweep's length whatever the direction of flight: at 9.81 m/s²
  // and a 0.02 s step, about 0.002 m.
  if (body != nullptr && body->UseGravity()) fall = 0.5f * Physics::gravity().Magnitude() * dt * dt;
  if (!velocity.IsFinite() || !std::isfinite(radius)) {
    if (!warned_) {
      Debug::LogWarning("Projectile '" + gameObject()->name + "': velocity " + Text(velocity) +
                        " or radius " + Text(radius) + " is not a number; it goes");
      warned_ = true;
    }
    Remove();
    return;
  }
  const Vector3 origin = transform()->Position();
  const float speed = velocity.Magnitude();
  if (speed > 0) {
    const Vector3 direction = velocity / speed;
    const Transform* shooter = owner ? owner->transform() : nullptr;
    RaycastHit hit;
    if (ShotQuery::Sweep(origin, direction, speed * dt + fall, std::fmax(radius, 0.0f), hitMask,
                         transform(), shooter, hit)) {
      Hit(hit);
      return;
    }
    if (body == nullptr) Fly(origin + velocity * dt, direction);
    // Carries the gravity added above into the next step, since a shot without a body has no other
    // record of its speed.
    velocity_ = velocity;
  }
  age_ += dt;
  if (age_ >= lifetime) Remove();
}

// A shot without a body moves itself, nose first; it turns only when its course bends.
void Projectile::Fly(Vector3 to, Vector3 direction) {
  // A squared difference under 1e-10 is a bend of less than about 0.00001 radians. OnEnable zeroes
  // facing_, so the first step of a flight always turns the shot.
  if ((direction - facing_).SqrMagnitude() < 1e-10f) {
    transform()->SetPosition(to);
    return;
  }
  facing_ = direction;
  transform()->SetPositionAndRotation(to, Quaternion::LookRotation(direction));
}

void Projectile::Hit(const RaycastHit& hit) {
  hit_ = true;
  velocity_ = Vector3::zero();
  if (Rigidbody* body = MovingBody()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
  transform()->SetPosition(hit.point + hit.normal * hitOffset);
  if (GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr) {
    // Masks hold one bit per layer: an object on layer 8 is sent the damage when bit 256 is set.
    if ((targetMask & (1 << struck->Layer())) != 0) {
      struck->SendMessageUpwards("RecieveDamage", static_cast<float>(damage));
    }
  }
  // The damage message can run scripts that destroy or switch off this shot; the hook, event,
  // effect and removal are then skipped.
  if (!IsAlive() || !gameObject()->ActiveInHierarchy()) return;
  OnProjectileHit(hit);
  onHit.Invoke(hit);
  LeaveImpact(hit);
  Remove();
}

void Projectile::LeaveImpact(const RaycastHit& hit) const {
  if (!impact) return;
  const Vector3 at = hit.point + hit.normal * hitOffset;
  const Quaternion facing = Quaternion::FromToRotation(Vector3::up(), hit.normal);
  if (!impactPool.empty()) {
    // The first shot to need the pool creates it from its own impact object; later shots that name
    // the same pool share it.
    if (!ObjectPool::HasPool(impactPool)) ObjectPool::AddPool(impactPool, impact);
    if (GameObject* effect = ObjectPool::Spawn(impactPool, impact.get(), at, facing)) {
      ObjectPool::Despawn(effect, impactLifetime);
    }
    return;
  }
  if (GameObject* effect = Instantiate(impact.get(), at, facing)) Destroy(effect, impactLifetime);
}

void Projectile::Remove() {
  hit_ = true;
  if (ObjectPool::IsSpawned(gameObject())) {
    ObjectPool::Despawn(gameObject());
  } else {
    Destroy(gameObject());
  }
}

}  // namespace iron
