// AIHitBoxDamage: the hit box on an enemy's fist, foot or sword: a trigger that its enemy's
// attack states arm for the span of one attack. Armed, it strikes the first collider on its
// target layers that enters, once, and disarms.
#pragma once

#include "enemies/ColliderType.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class BaseBehaviour;
class GameObject;

class AIHitBoxDamage : public Script {
 public:
  bool Attack = false;
  // A special hit box raises TriggerEnter instead of reporting its damage.
  bool IsSpecial = false;
  ColliderType Type = ColliderType::RightHand;
  Event<> TriggerEnter;
  float DamageAmount = 0;
  int LayerNumber = 0;
  int layerMask = 0;

  // The object of the collider struck last, for what the scene binds to TriggerEnter.
  Ref<GameObject> Struck;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  BaseBehaviour* Controller() const;

 private:
  Ref<BaseBehaviour> Control;
  bool warnedNoControl_ = false;
};

}  // namespace iron
