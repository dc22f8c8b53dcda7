// SettingMaterialColor: paints a model of the character screen in the colour its customiser
// holds, every frame, so a new choice shows at once; the first material (the trim) keeps its
// own colour.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Script.h"

namespace iron {

class Material;

class SettingMaterialColor : public Script {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  void Start() override;
  void Update() override;

 private:
  void Paint();
  bool warned_ = false;
};

}  // namespace iron
