/*
 * A contact is resolved to its target, filtered, given an impact effect and damage, and last a
 * knock if the target is still there.
 */
#include "player/SpinAttack.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponHits.h"

namespace iron {

void SpinAttack::OnTriggerEnter(Collider& other) {
  if (other.IsTrigger()) return;
  Rigidbody* body = other.attachedRigidbody();
  // A hit on one part of a jointed object counts for the body's owner, whose layer is the one
  // tested.
  GameObject* target = body != nullptr ? body->gameObject() : other.gameObject();
  if (target == nullptr || (_Mask & (1 << target->Layer())) == 0) return;
  // Skips everything under the ball's own root, so the player isn't hit.
  if (target->transform()->IsChildOf(*transform()->Root())) return;
  // Wrecking or hurting may destroy the target; this reference shows whether it can still be
  // touched for the knock.
  const Ref<GameObject> alive(target);
  const Vector3 at = other.bounds().ClosestPoint(transform()->Position());
  if (GameObject* effect = impactEffect.get()) Instantiate(effect, at, Quaternion::identity());
  if (!WeaponHits::WreckTrafficCar(target) && !WeaponHits::WreckProp(target)) {
    WeaponHits::Hurt(*target, _DamageAmount);
  }
  if (alive.get() == nullptr) return;
  if (Rigidbody* knocked = target->GetComponent<Rigidbody>(); knocked != nullptr && !knocked->IsKinematic()) {
    // A target level with the ball along x gets (1, 0.4, 0) * 400: 400 sideways and 160 up.
    const Vector3 away = (target->transform()->Position() - transform()->Position()).Normalized();
    knocked->AddForce((away + Vector3::up() * 0.4f) * knock, ForceMode::Impulse);
  }
}

}  // namespace iron
