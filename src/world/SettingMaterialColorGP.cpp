/*
 * Settles one colour in ChosenColor, then has Start walk the renderers on and under this object,
 * inactive ones included, and paint the materials that qualify. The colour comes from the last
 * choice, the save or the first in the list. It is read once, so a later choice does not show on a
 * form that has already started.
 */
#include "world/SettingMaterialColorGP.h"

#include <string>

#include "core/SaveData.h"
#include "menus/PlayerCustomizer.h"
#include "menus/PlayerSelection.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/Debug.h"

namespace iron {

Color SettingMaterialColorGP::ChosenColor() const {
  if (character < 0) return PlayerSelection::playerColor;
  if (colors.empty()) {
    Debug::LogWarning("SettingMaterialColorGP on '" + gameObject()->name + "' has no colours for character " +
                      std::to_string(character) + "; it wears the last one chosen");
    return PlayerSelection::playerColor;
  }
  const SaveData* record = SaveData::Instance.get();
  const auto index = static_cast<std::size_t>(character);
  // Nothing saved yet for this character: it wears the free colour it starts with.
  if (record == nullptr || index >= record->players.size()) return colors.front();
  const PlayerSaveableAttributes& saved = record->players[index];
  const int chosen = saved.SelectedColor;
  const bool known = chosen >= 0 && static_cast<std::size_t>(chosen) < colors.size();
  // A true flag in the save means the colour is still locked, and an index past the flags counts
  // as unlocked. With flags {false, true} and three colours, 1 falls back to the first colour
  // while 2 is worn.
  const bool locked = known && static_cast<std::size_t>(chosen) < saved.colors.size() &&
                      saved.colors[static_cast<std::size_t>(chosen)];
  if (!known || locked) {
    Debug::LogWarning("SettingMaterialColorGP: the saved colour " + std::to_string(chosen) + " of character " +
                      std::to_string(character) + (known ? " is not bought" : " does not exist") +
                      "; it wears the first colour");
    return colors.front();
  }
  return colors[static_cast<std::size_t>(chosen)];
}

void SettingMaterialColorGP::Start() {
  colorDis = ChosenColor();
  // Start refills the list, so it holds just the renderers painted here.
  rend.clear();
  for (Renderer* renderer : GetComponentsInChildren<Renderer>(true)) {
    bool painted = false;
    // Checks the shared materials first, because asking for materials() gives the renderer its own
    // copies; one with nothing to paint goes on sharing.
    for (const auto& material : renderer->sharedMaterials()) {
      painted = painted || (material != nullptr && PlayerCustomizer::IsBodyMaterial(*material, bodyMaterials));
    }
    if (!painted) continue;
    rend.emplace_back(renderer);
    for (const auto& material : renderer->materials()) {
      if (material != nullptr && PlayerCustomizer::IsBodyMaterial(*material, bodyMaterials)) {
        material->SetColor(Material::kMainColor, colorDis);
      }
    }
  }
}

}  // namespace iron
