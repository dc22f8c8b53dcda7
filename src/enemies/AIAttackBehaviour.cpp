/*
 * Arms one hit box while an enemy's attack state plays. Entry finds the enemy's controller, lets
 * Choose pick a table entry and its hit box, then enables the collider and loads the damage
 * component; exit undoes the arming through the same stored index and reference. The choice is
 * kept between entries, so the table is consulted again only if the damage component is gone.
 */
#include "enemies/AIAttackBehaviour.h"

#include "enemies/AIHitBoxDamage.h"
#include "enemies/BaseBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"

namespace iron {

void AIAttackBehaviour::Awake(Animator& animator) { ControllerOf(animator); }

BaseBehaviour* AIAttackBehaviour::ControllerOf(Animator& animator) {
  if (BaseBehaviour* known = Controller.get()) return known;
  BaseBehaviour* found = animator.GetComponent<BaseBehaviour>();
  if (found == nullptr) return nullptr;
  Controller = found;
  // Copied once, when the controller is first found; a layer changed on the controller later does
  // not reach this behaviour.
  EnemyLayer = found->EnemyLayer;
  EnemyLayerMask = found->EnemyLayerMask;
  return found;
}

// Needs Controller to be set, which OnStateEnter ensures by calling ControllerOf first.
bool AIAttackBehaviour::Choose(const AnimatorStateInfo& stateInfo) {
  if (Damage) return true;
  BaseBehaviour& controller = *Controller;
  const auto& table = controller.BaseAttackAnimationOverrideController;
  const auto& cache = controller.HitBoxDamageCache;
  if (table.empty() || cache.empty()) {
    // The state is entered over and over, so the warning is given once per instance.
    if (!warned_) {
      warned_ = true;
      Debug::LogWarning("Enemy '" + controller.gameObject()->name + "' has " +
                        (table.empty() ? "no attack table" : "no hit boxes") +
                        " for its attack state in the inspector !");
    }
    return false;
  }
  animationIndex = controller.GiveIndex(stateInfo);
  const BaseBehaviour::AnimationOverrideBaseAttack& entry =
      table[static_cast<std::size_t>(animationIndex)];
  // Two lookups in a row: the state gives the table row, and that row's Type gives the hit box's
  // place in the cache.
  HitBoxNumber = controller.GiveIndex(entry.Type);
  AIHitBoxDamage* box = cache[static_cast<std::size_t>(HitBoxNumber)].get();
  if (box == nullptr) return false;
  Debug::Log(box->gameObject()->name);
  Damage = box;
  DamageAmount = entry.Damage;
  return true;
}

void AIAttackBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                                     int /*layer*/) {
  BaseBehaviour* controller = ControllerOf(animator);
  if (controller == nullptr) return;
  Debug::Log(controller->gameObject()->name);
  if (!Choose(stateInfo)) return;
  if (Collider* box = controller->HitBoxAt(HitBoxNumber)) box->SetEnabled(true);
  AIHitBoxDamage& damage = *Damage;
  damage.Attack = true;
  damage.DamageAmount = DamageAmount;
  damage.LayerNumber = EnemyLayer;
  damage.layerMask = EnemyLayerMask;
}

void AIAttackBehaviour::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                    int /*layer*/) {
  BaseBehaviour* controller = Controller.get();
  if (controller == nullptr) return;
  // Collider and damage component are handled separately, so losing one still lets the other be
  // switched off.
  if (Collider* box = controller->HitBoxAt(HitBoxNumber)) box->SetEnabled(false);
  if (AIHitBoxDamage* damage = Damage.get()) damage->Attack = false;
}

}  // namespace iron
