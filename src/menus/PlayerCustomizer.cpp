/*
 * Paints a character's body colour onto the matching materials of the renderers beneath it.
 * ApplyBodyColor looks the colour up with ColorAt, filters materials through IsBodyMaterial, and
 * records the result in setAbleColor.
 */
#include "menus/PlayerCustomizer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/Debug.h"

namespace iron {

const MethodTable& PlayerCustomizer::Methods() const {
  static const MethodTable table{{Method<&PlayerCustomizer::ApplyBodyColor>("ApplyBodyColor")},
                                 &Script::Methods()};
  return table;
}

PlayerCustomizer::BodyColor* PlayerCustomizer::ColorAt(int index) {
  if (index < 0 || index >= static_cast<int>(colors.size())) {
    Debug::LogWarning("PlayerCustomizer on '" + gameObject()->name + "' has no colour " +
                      std::to_string(index) + " (" + std::to_string(colors.size()) + " set)");
    return nullptr;
  }
  return &colors[static_cast<std::size_t>(index)];
}

bool PlayerCustomizer::IsBodyMaterial(const Material& material,
                                      const std::vector<std::string>& bodyMaterials) {
  if (bodyMaterials.empty()) return true;
  constexpr std::string_view kCopy = " (Instance)";
  std::string_view name = material.name;
  // A copy named "Body (Instance)" is compared as "Body", so the list needs only the plain names.
  if (name.ends_with(kCopy)) name.remove_suffix(kCopy.size());
  return std::find(bodyMaterials.begin(), bodyMaterials.end(), name) != bodyMaterials.end();
}

void PlayerCustomizer::ApplyBodyColor(int index) {
  const BodyColor* body = ColorAt(index);
  if (body == nullptr) return;
  for (Renderer* renderer : GetComponentsInChildren<Renderer>(true)) {
    // The lock state picks the target: a locked colour goes to this model's own materials, an
    // unlocked one to the shared ones.
    const auto& materials = body->isLocked ? renderer->materials() : renderer->sharedMaterials();
    for (const auto& material : materials) {
      // Empty material slots are skipped.
      if (material && IsBodyMaterial(*material, bodyMaterials)) material->SetColor(kBodyColorProperty, body->color);
    }
  }
  // Reached only with a valid index, so a bad one leaves the last colour in place.
  setAbleColor = body->color;
}

}  // namespace iron
