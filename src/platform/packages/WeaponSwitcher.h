// WeaponSwitcher: keeps one of a set of weapon objects active, by index, so a player can cycle
// guns and other components can read which one is in hand.
#pragma once

#include <vector>

#include "platform/core/Script.h"

namespace iron {

class WeaponSwitcher final : public Script {
 public:
  int current = 0;
  std::vector<Ref<GameObject>> weapons;

  // Makes weapon `index` the active one; an index outside the list is logged and ignored.
  void Switch(int index);
  void Next();
  void Previous();
  GameObject* Current() const;

  void Start() override;

 private:
  void Apply();
  void Step(int by);
};

}  // namespace iron
