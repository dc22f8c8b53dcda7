// BulletAttribute: the bullet a shooting enemy fires. It strikes the first thing it meets once:
// something on its target layers takes a hit and the bullet lingers, unseen, for its impact
// effect; anything else removes it at once. A bullet that meets nothing goes after 10 s.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;

class BulletAttribute : public Script {
 public:
  static constexpr float kLifetime = 10;
  static constexpr int kTargetDamage = 1;

  int targetLayerMask = 0;
  int EnemyLayer = 0;
  float DamageAmount = 0;
  float DestroyTime = 2;
  Ref<GameObject> HitEffect;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  bool HasHit() const { return spent_; }

 private:
  void Halt();
  bool spent_ = false;
};

}  // namespace iron
