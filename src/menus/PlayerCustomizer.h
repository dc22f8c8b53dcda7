// The body colours of one character's preview, and their painting: a colour still for sale is
// previewed on this model's own materials only, a bought one goes on the shared materials so
// the character wears it everywhere for the rest of the run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Script.h"
#include "platform/math/Color.h"

namespace iron {

class Material;

class PlayerCustomizer : public Script {
 public:
  struct BodyColor {
    Color color = Color::white();
    int germsPrice = 0;
    bool isLocked = false;
  };

  static constexpr const char* kBodyColorProperty = "_MainColor";

  std::vector<BodyColor> colors;
  // The materials that are the body (by name): only they take the colour, never the glass,
  // lights, tyres or joints. Empty paints every material.
  std::vector<std::string> bodyMaterials;
  Color setAbleColor = Color::white();

  const MethodTable& Methods() const override;

  void ApplyBodyColor(int index);
  // The colour at `index`, or null (logged) when the character has no such colour.
  BodyColor* ColorAt(int index);

  // Whether the material is one of the body's (a model's own copy keeps the name with a
  // suffix); with no names given every material is.
  static bool IsBodyMaterial(const Material& material, const std::vector<std::string>& bodyMaterials);
};

}  // namespace iron
