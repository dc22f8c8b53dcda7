// BulletScript: the homing shot a companion fires at hostile agents. Launched, it spins and
// closes on its mark so that it arrives about half a second later from any distance, and
// hurts the first agent tagged "Enemy" it touches.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;
class Transform;

class BulletScript : public Script {
 public:
  static constexpr std::int32_t kLaunchDamage = 10;

  Ref<Transform> tempTarget;
  Ref<Transform> tempEnemyTarget;  // what it homes on
  bool followTraget = false;
  bool initializeTarget = false;  // set up the homing on the next frame
  // Set by the pool that owns the shot: a pooled shot is switched off rather than removed.
  bool pooled = false;

  void GetTargetPosition(Transform* refTarget, Vector3 refPos, std::int32_t damageValue);
  // Homes the next flight on `target`, at its "LookAt" point when it has one.
  void Aim(GameObject& target);
  std::int32_t Damage() const { return damageToGive; }

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Remove();

  Vector3 tempPos;
  float moveSpeed = 0;
  std::int32_t damageToGive = 0;
};

}  // namespace iron
