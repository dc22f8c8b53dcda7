// SettingMaterialColorGP: paints the player's form in play, once, in the colour chosen on the
// character screen, every material of every renderer under it.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Color.h"

namespace iron {

class Renderer;

class SettingMaterialColorGP : public Script {
 public:
  std::vector<Ref<Renderer>> rend;
  Color colorDis;

  void Start() override;
};

}  // namespace iron
