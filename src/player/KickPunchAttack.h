// KickPunchAttack: a hit box on the robot's fist or foot, armed by the attack clips. What it
// touches on its layers takes the blow (agents through their damage call, anything else through
// "RecieveDamage"), one of its impact effects plays where it struck, and the box switches
// itself off, so one swing hits at most one thing per box.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class KickPunchAttack : public Script {
 public:
  // What one blow takes from a navigation agent.
  static constexpr int kAgentDamage = 10;

  std::int32_t _Mask = -1;
  int _DamageAmount = 20;
  std::vector<Ref<GameObject>> particleEffect;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace iron
