// The aim-and-shoot gun's bullet, handed out by pool "VBullet": on striking something on its
// target layers it leaves a pooled impact and sends that thing "RecieveDamage" with its
// damage; on anything else it leaves an impact of its own and does no harm. Either way it goes
// back to the pool at once, or after `DestroyTime` seconds when it strikes nothing.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/physics/Physics.h"

namespace iron {

class Bullet : public Script {
 public:
  static constexpr float kLooseImpactLife = 2;

  Ref<GameObject> ImpactEffect;
  std::int32_t TargetLayer = Physics::AllLayers;
  float DamageAmount = 0;
  float DestroyTime = 5;

  void OnSpawned();
  void OnDespawned();
  void OnTriggerEnter(Collider& other) override;
  const MethodTable& Methods() const override;

 private:
  void LeaveImpact(bool pooled) const;
  bool done_ = false;
};

}  // namespace iron
