// AIAttackBehaviour: rides on an enemy's attack states. Entering the state arms the hit box
// that the enemy's attack table names for it, loaded with that attack's damage; leaving the
// state disarms it and switches its collider off again. Each animator gets its own instance,
// so every enemy arms its own hit boxes.
#pragma once

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

namespace iron {

class AIHitBoxDamage;
class BaseBehaviour;

class AIAttackBehaviour : public StateMachineBehaviour {
 public:
  int EnemyLayerMask = 0;
  int EnemyLayer = 10;
  float DamageAmount = 20;

  void Awake(Animator& animator) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layer) override;

  AIHitBoxDamage* Chosen() const { return Damage.get(); }

 private:
  // The enemy of this animator, found again when it was not there yet at Awake.
  BaseBehaviour* ControllerOf(Animator& animator);
  // Picks the table entry and hit box for the state, once; false when the enemy has none.
  bool Choose(const AnimatorStateInfo& stateInfo);

  int HitBoxNumber = 0;
  int animationIndex = 0;
  Ref<BaseBehaviour> Controller;
  Ref<AIHitBoxDamage> Damage;
  bool warned_ = false;
};

}  // namespace iron
