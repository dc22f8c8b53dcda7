// The receiving end of damage aimed at one of the player's forms: every hit lowers the one
// shared health the gameplay controller keeps, and an empty bar loses the level.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class PlayerHealthManager : public Script {
 public:
  int playerHealth = 108;  // this form's own count of the melee hits it took

  // The "RecieveDamage" message.
  void RecieveDamage(float damage);
  // A melee agent's direct hit.
  void GetDamage(int damageValue);

  const MethodTable& Methods() const override;
};

}  // namespace iron
