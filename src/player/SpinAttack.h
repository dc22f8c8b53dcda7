// The rolling animal's attack sphere: while its special attack has it switched on, whatever
// on its layers it rolls into is hurt, a traffic car crashed and wrecked, a prop shattered, and
// loose bodies knocked away from the ball, with an impact where it struck.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class SpinAttack : public Script {
 public:
  std::int32_t _Mask = -1;
  float _DamageAmount = 100;
  float knock = 400;
  Ref<GameObject> impactEffect;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace iron
