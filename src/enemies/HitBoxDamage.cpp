/*
 * Each arming is spent by the first matching contact; colliders on other layers leave the box
 * armed.
 */
#include "enemies/HitBoxDamage.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace iron {

void HitBoxDamage::OnTriggerEnter(Collider& other) {
  if (!Attack || other.gameObject()->Layer() != LayerNumber) return;
  Attack = false;
  if (IsSpecial) TriggerEnter.Invoke();
}

}  // namespace iron
