#include "weapons/BulletAttribute.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace iron {

void BulletAttribute::Awake() { Destroy(gameObject(), kLifetime); }

void BulletAttribute::Halt() {
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetVelocity(Vector3::zero());
}

void BulletAttribute::OnTriggerEnter(Collider& other) {
  // One strike: contacts with the target's other colliders in the same step, or while the
  // spent bullet lingers, do nothing.
  if (spent_) return;
  spent_ = true;
  GameObject& struck = *other.gameObject();
  Halt();
  if ((targetLayerMask & (1 << struck.Layer())) == 0) {
    Destroy(gameObject());
    return;
  }
  struck.SendMessage("RecieveDamage", kTargetDamage);
  if (GameObject* effect = HitEffect.get()) effect->SetActive(true);
  if (transform()->ChildCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  Destroy(gameObject(), DestroyTime);
}

}  // namespace iron
