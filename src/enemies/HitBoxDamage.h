// HitBoxDamage: a hit box that no enemy controls. Whatever arms it (the scene, animation data)
// gets one strike on a collider of exactly its target layer, which a special box reports
// through TriggerEnter.
#pragma once

#include "enemies/ColliderType.h"
#include "platform/core/Event.h"
#include "platform/core/Script.h"

namespace iron {

class HitBoxDamage : public Script {
 public:
  bool Attack = false;
  bool IsSpecial = false;
  ColliderType Type = ColliderType::RightHand;
  Event<> TriggerEnter;
  float DamageAmount = 0;
  int LayerNumber = 0;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace iron
