/*
 * Copies the gun's round count to a HUD label.
 */
#include "weapons/BulletsTracker.h"

#include <string>

#include "platform/ui/Text.h"
#include "weapons/aimNshoot.h"

namespace iron {

void BulletsTracker::Update() {
  Text* label = BulletAmount.get();
  const int rounds = aimNshoot::CurrentBullets();
  // shown_ starts at -1, so a first count of 0 is still written.
  if (label == nullptr || rounds == shown_) return;
  shown_ = rounds;
  label->text = std::to_string(rounds);
}

}  // namespace iron
