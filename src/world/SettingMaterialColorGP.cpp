#include "world/SettingMaterialColorGP.h"

#include "menus/PlayerSelection.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace iron {

void SettingMaterialColorGP::Start() {
  colorDis = PlayerSelection::playerColor;
  rend.clear();
  for (Renderer* renderer : GetComponentsInChildren<Renderer>()) {
    rend.emplace_back(renderer);
    for (const auto& material : renderer->materials()) {
      if (material != nullptr) material->SetColor(Material::kMainColor, colorDis);
    }
  }
}

}  // namespace iron
