// SettingMaterialColorGP: paints the player's form in play, once, in the colour chosen on the
// character screen. By default that is the colour applied last there, on every material of
// every renderer under it. Given the character (its place in the save's list) and its colours,
// it wears the colour saved for that character instead; given body materials, only those take
// the colour (never glass, lights or tyres). Each renderer gets its own materials, so nothing
// else that shares them changes.
#pragma once

#include <string>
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
  int character = -1;                     // -1: the colour applied last on the screen
  std::vector<Color> colors;              // the character's colours, in the save's order
  std::vector<std::string> bodyMaterials; // empty: every material

  void Start() override;

 private:
  Color ChosenColor() const;
};

}  // namespace iron
