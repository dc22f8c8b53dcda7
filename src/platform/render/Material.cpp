/*
 * Keeps colours, numbers and texture transforms in three lists searched by name. Setters refuse
 * values that are not finite, then overwrite the entry or append one. The colour and number
 * getters fall back to a default and log through WarnOnce, while the texture getters and MainColor
 * fall back silently. Reading does not create an entry, so HasProperty reports only what was set
 * or copied.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Debug.h"

namespace iron {

namespace {
// Works for const and non-const lists, the pointer taking its constness from the list. It points
// into the vector, so appending to that list can leave it dangling.
template <class List>
auto FindNamed(List& list, std::string_view name) -> decltype(&list.front()) {
  for (auto& entry : list) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool IsFinite(Color c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
}  // namespace

Material::Material(const Material& other)
    : name(other.name),
      surface(other.surface),
      mainTexture(other.mainTexture),
      colors_(other.colors_),
      floats_(other.floats_),
      textures_(other.textures_) {}

Material& Material::operator=(const Material& other) {
  // Without this check, assigning a material to itself would still clear warned_, and its old
  // warnings would be logged again.
  if (this == &other) return *this;
  name = other.name;
  surface = other.surface;
  mainTexture = other.mainTexture;
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  warned_.clear();
  return *this;
}

bool Material::HasProperty(std::string_view property) const {
  return FindNamed(colors_, property) != nullptr || FindNamed(floats_, property) != nullptr ||
         FindTexture(property) != nullptr;
}

const Material::ColorProperty* Material::FindColor(std::string_view property) const {
  return FindNamed(colors_, property);
}

// The key joins kind and name, so a property missing both as a colour and as a number is logged
// once for each: "colour:_Glow" and "number:_Glow" are separate entries. warned_ is mutable so
// that the const getters can record here.
void Material::WarnOnce(std::string_view property, std::string_view what) const {
  const std::string key = std::string(what) + ":" + std::string(property);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogWarning("Material '" + name + "' has no " + std::string(what) + " property '" +
                    std::string(property) + "'");
}

Color Material::GetColor(std::string_view property) const {
  if (const ColorProperty* found = FindColor(property)) return found->value;
  WarnOnce(property, "colour");
  return Color::white();
}

void Material::SetColor(std::string_view property, Color value) {
  if (!IsFinite(value)) {
    Debug::LogWarning("Material '" + name + "': colour '" + std::string(property) +
                      "' is not a number; ignored");
    return;
  }
  if (ColorProperty* found = FindNamed(colors_, property)) {
    found->value = value;
    return;
  }
  colors_.push_back({std::string(property), value});
}

// Looks up with FindColor rather than GetColor, which would log for a material that lacks the name
// tried first.
Color Material::MainColor() const {
  if (const ColorProperty* main = FindColor(kMainColor)) return main->value;
  if (const ColorProperty* plain = FindColor(kColor)) return plain->value;
  return Color::white();
}

float Material::GetFloat(std::string_view property) const {
  if (const FloatProperty* found = FindNamed(floats_, property)) return found->value;
  WarnOnce(property, "number");
  return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
  if (!std::isfinite(value)) {
    Debug::LogWarning("Material '" + name + "': number '" + std::string(property) +
                      "' is not finite; ignored");
    return;
  }
  if (FloatProperty* found = FindNamed(floats_, property)) {
    found->value = value;
    return;
  }
  floats_.push_back({std::string(property), value});
}

const Material::TextureTransform* Material::FindTexture(std::string_view texture) const {
  return FindNamed(textures_, texture);
}

// Finds the transform or adds one with scale one and offset zero, so setting just the scale leaves
// the offset neutral. Appending another entry can invalidate the returned reference.
Material::TextureTransform& Material::Texture(std::string_view texture) {
  if (TextureTransform* found = FindNamed(textures_, texture)) return *found;
  textures_.push_back({std::string(texture), Vector2::one(), Vector2::zero()});
  return textures_.back();
}

Vector2 Material::GetTextureScale(std::string_view texture) const {
  const TextureTransform* found = FindTexture(texture);
  return found != nullptr ? found->scale : Vector2::one();
}

Vector2 Material::GetTextureOffset(std::string_view texture) const {
  const TextureTransform* found = FindTexture(texture);
  return found != nullptr ? found->offset : Vector2::zero();
}

void Material::SetTextureScale(std::string_view texture, Vector2 scale) {
  // Checked before Texture() is called, since that would add an entry for a refused value and make
  // HasProperty true.
  if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) {
    Debug::LogWarning("Material '" + name + "': texture scale is not finite; ignored");
    return;
  }
  Texture(texture).scale = scale;
}

void Material::SetTextureOffset(std::string_view texture, Vector2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Debug::LogWarning("Material '" + name + "': texture offset is not finite; ignored");
    return;
  }
  Texture(texture).offset = offset;
}

}  // namespace iron
