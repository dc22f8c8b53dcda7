/*
 * Turns a trigger contact into at most one hit per arming: Attack is cleared before anything is
 * reported, so later contacts in the same swing are ignored until it is set again.
 */
#include "enemies/AIHitBoxDamage.h"

#include "enemies/BaseBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"

namespace iron {

void AIHitBoxDamage::Awake() { Control = GetComponentInParent<BaseBehaviour>(); }

BaseBehaviour* AIHitBoxDamage::Controller() const { return Control.get(); }

void AIHitBoxDamage::OnTriggerEnter(Collider& other) {
  if (!Attack || (layerMask & (1 << other.gameObject()->Layer())) == 0) return;
  Attack = false;
  Struck = other.gameObject();
  if (IsSpecial) {
    TriggerEnter.Invoke();
    return;
  }
  if (BaseBehaviour* control = Control.get()) {
    control->GiveDamage(DamageAmount);
    return;
  }
  // The hit is already spent here; only the log line is limited to once per box.
  if (!warnedNoControl_) {
    warnedNoControl_ = true;
    Debug::LogWarning("Hit box '" + gameObject()->name + "' has no enemy above it to report to");
  }
}

}  // namespace iron
