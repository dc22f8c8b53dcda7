/*
 * Fires one shot each time InstantiateBullet is called, by name or directly: it turns the muzzle,
 * spawns the bullet, pushes it and gives it this shooter's damage settings. The aim comes from the
 * Target and LookAt that the field of view publishes. After the shot KeepOrDropTarget checks that
 * target and, if it is gone, clears both and returns the shooter to the chase.
 */
#include "enemies/ShootingBehaviour.h"

#include "enemies/FieldOfView.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "weapons/BulletAttribute.h"

namespace iron {

// Adds a random error of up to `spread` to x and y, leaving z exact. Accuracy 0.8 with a range of
// 5 gives a spread of 1, so a target x of 10 becomes 10 to 11; accuracy 1 hits the point itself.
Vector3 ShootingBehaviour::FindTargetPositionUsingAccuracy(Vector3 targetPos) const {
  const float spread = (1 - accuracy) * AccuracyRange;
  return {Random::Range(targetPos.x, targetPos.x + spread),
          Random::Range(targetPos.y, targetPos.y + spread), targetPos.z};
}

// Prefers the LookAt point and falls back to the centre of the target's collider. On false `out`
// is left untouched, so the caller must not use it.
bool ShootingBehaviour::AimPoint(Vector3& out) const {
  const FieldOfView* view = View.get();
  if (view == nullptr) return false;
  if (const Transform* lookAt = view->LookAt.get()) {
    out = FindTargetPositionUsingAccuracy(lookAt->Position());
    return true;
  }
  const Transform* seen = view->Target.get();
  if (seen == nullptr) return false;
  const Collider* body = seen->gameObject()->GetComponent<Collider>();
  if (body == nullptr) {
    Debug::LogWarning("Shooter '" + gameObject()->name + "': its target '" +
                      seen->gameObject()->name + "' has no collider to aim at");
    return false;
  }
  out = FindTargetPositionUsingAccuracy(body->bounds().center);
  return true;
}

void ShootingBehaviour::InstantiateBullet() {
  GameObject* muzzle = LookObject.get();
  GameObject* bullet = Bullet.get();
  if (muzzle == nullptr || bullet == nullptr) {
    Debug::LogWarning("Shooter '" + gameObject()->name + "' has no " +
                      (muzzle == nullptr ? "LookObject" : "Bullet") + " in the inspector !");
    return;
  }
  Transform& aim = *muzzle->transform();
  Vector3 point;
  // Without an aim point the shot is still fired, along the muzzle's present rotation.
  if (AimPoint(point)) aim.LookAt(point);
  GameObject* shot = Instantiate(bullet, aim.Position(), aim.Rotation());
  AudioSource* source = Source.get();
  if (source != nullptr && shootclip) source->PlayOneShot(shootclip);
  if (auto* rb = shot != nullptr ? shot->GetComponent<Rigidbody>() : nullptr) {
    // Offset joins the unit forward vector before scaling, so its effect grows with the force: 0.1
    // upward at a BulletForce of 50 adds an upward impulse of 5.
    rb->AddForce((aim.Forward() + Offset) * BulletForce, ForceMode::Impulse);
  }
  if (auto* attribute = shot != nullptr ? shot->GetComponent<BulletAttribute>() : nullptr) {
    attribute->EnemyLayer = EnemyLayer;
    attribute->targetLayerMask = EnemyLayerMask;
    attribute->DamageAmount = ShootDamage;
  }
  if (source != nullptr && Clip) source->PlayOneShot(Clip);
  KeepOrDropTarget();
}

// A target is kept if it has no parent, or if both it and its parent are active. Otherwise, or
// with no target at all, the shooter goes back to chasing.
void ShootingBehaviour::KeepOrDropTarget() {
  FieldOfView* view = View.get();
  if (view == nullptr) return;
  const Transform* seen = view->Target.get();
  if (seen != nullptr) {
    const Transform* parent = seen->Parent();
    if (parent == nullptr || (seen->gameObject()->ActiveInHierarchy() &&
                              parent->gameObject()->ActiveInHierarchy())) {
      return;
    }
  }
  UpdateState(State::Chase);
  // The view is switched on so that its search can find a new target. LookAt is cleared with
  // Target because AimPoint reads it first and would go on aiming at the old one.
  view->SetEnabled(true);
  view->Target = {};
  view->LookAt = {};
}

// Linking the base table keeps the names that BaseBehaviour publishes reachable.
const MethodTable& ShootingBehaviour::Methods() const {
  static const MethodTable table{{Method<&ShootingBehaviour::InstantiateBullet>("InstantiateBullet")},
                                 &BaseBehaviour::Methods()};
  return table;
}

}  // namespace iron
