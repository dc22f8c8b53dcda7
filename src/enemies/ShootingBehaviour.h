// ShootingBehaviour: a ground enemy that shoots. When its attack animation reaches the firing
// frame it turns its muzzle toward the target its eyes hold, off by a random aiming error, and
// fires a physical bullet; otherwise it behaves like any ground enemy.
#pragma once

#include <memory>

#include "enemies/BaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace iron {

class AudioClip;
class AudioSource;
class GameObject;

class ShootingBehaviour : public BaseBehaviour {
 public:
  Ref<GameObject> LookObject;  // the muzzle
  Ref<GameObject> LookObject1;
  Ref<GameObject> Bullet;  // template with a rigid body and a BulletAttribute
  float BulletForce = 1000;
  float ShootDamage = 50;
  float accuracy = 0.5f;  // 1: no aiming error
  float AccuracyRange = 10;
  Ref<AudioSource> Source;
  std::shared_ptr<AudioClip> Clip;
  std::shared_ptr<AudioClip> shootclip;
  Vector3 Offset;

  // Fires one shot; the attack animation calls it by name at the firing frame.
  void InstantiateBullet();
  // The aim point off by the shooter's error: up to (1 - accuracy) x AccuracyRange to the
  // right and above (only x and y move, and only toward larger values).
  Vector3 FindTargetPositionUsingAccuracy(Vector3 targetPos) const;

  const MethodTable& Methods() const override;

 private:
  // Where the shot goes, when there is a target to aim at.
  bool AimPoint(Vector3& out) const;
  void KeepOrDropTarget();
};

}  // namespace iron
