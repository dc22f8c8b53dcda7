/*
 * Takes the renderer's materials once in Start, then repaints them on every update from the
 * PlayerCustomizer found above this object, looked up afresh each time.
 */
#include "world/SettingMaterialColor.h"

#include "menus/PlayerCustomizer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/Debug.h"

namespace iron {

void SettingMaterialColor::Start() {
  if (Renderer* renderer = GetComponent<Renderer>()) {
    materials = renderer->materials();
  } else {
    Debug::LogWarning("SettingMaterialColor on '" + gameObject()->name + "': no renderer to paint");
  }
  Paint();
}

void SettingMaterialColor::Update() { Paint(); }

void SettingMaterialColor::Paint() {
  const PlayerCustomizer* customizer = GetComponentInParent<PlayerCustomizer>();
  if (customizer == nullptr) {
    // Paint runs every frame, so warned_ holds this to one log line; painting begins if a
    // customizer turns up later.
    if (!warned_) {
      Debug::LogWarning("SettingMaterialColor on '" + gameObject()->name +
                        "': no PlayerCustomizer above it, so no colour to paint");
    }
    warned_ = true;
    return;
  }
  // With no materials, or just one, the loop has nothing to paint.
  for (std::size_t i = 1; i < materials.size(); ++i) {
    if (materials[i] != nullptr) materials[i]->SetColor(Material::kMainColor, customizer->setAbleColor);
  }
}

}  // namespace iron
