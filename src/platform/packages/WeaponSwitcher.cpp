/*
 * Activates one weapon object and deactivates the rest, with the index as the state that decides.
 * Next and Previous go through Step to Switch, and an accepted index ends in Apply, which goes
 * over the whole list.
 */
#include "platform/packages/WeaponSwitcher.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"

namespace iron {

void WeaponSwitcher::Start() {
  if (current < 0 || current >= static_cast<int>(weapons.size())) {
    if (!weapons.empty()) {
      Debug::LogWarning("WeaponSwitcher on '" + gameObject()->name + "': weapon " +
                        std::to_string(current) + " does not exist, taking weapon 0");
    }
    // An empty list also gets 0, without a log line; Current() still answers null then.
    current = 0;
  }
  Apply();
}

void WeaponSwitcher::Switch(int index) {
  if (index < 0 || index >= static_cast<int>(weapons.size())) {
    Debug::LogWarning("WeaponSwitcher on '" + gameObject()->name + "': no weapon " +
                      std::to_string(index) + " among " + std::to_string(weapons.size()));
    return;
  }
  current = index;
  Apply();
}

void WeaponSwitcher::Step(int by) {
  const int count = static_cast<int>(weapons.size());
  if (count == 0) return;
  // In C++ the result of % keeps the sign, so count is added back: with 3 weapons, stepping -1
  // from 0 gives -1, then 2.
  Switch(((current + by) % count + count) % count);
}

void WeaponSwitcher::Next() { Step(1); }
void WeaponSwitcher::Previous() { Step(-1); }

GameObject* WeaponSwitcher::Current() const {
  if (current < 0 || current >= static_cast<int>(weapons.size())) return nullptr;
  return weapons[current].get();
}

void WeaponSwitcher::Apply() {
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    // Empty slots are skipped but keep their index.
    if (GameObject* weapon = weapons[i].get()) {
      weapon->SetActive(static_cast<int>(i) == current);
    }
  }
}

}  // namespace iron
