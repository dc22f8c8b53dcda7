// Material: how a renderer colours what it draws. It holds named colour and number properties
// ("_MainColor", "_Color", ...) and the scale and offset of its textures. Materials are shared
// by the renderers that use them; Renderer::materials() gives a renderer copies of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace iron {

class Material {
 public:
  static constexpr std::string_view kMainColor = "_MainColor";
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  Material() = default;
  explicit Material(std::string materialName) : name(std::move(materialName)) {}
  // A copy has the same properties; what the source has already warned about is warned again.
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string name;
  // How the surface takes the light besides its colour, each from 0 to 1: metal tints its
  // glints and reflections with its colour, smoothness sharpens glints and mirrors the sky,
  // emission makes it shine by itself (lamps, lit windows, exhausts), shadow or not.
  struct Surface {
    float metallic = 0;
    float smoothness = 0;
    float emission = 0;
  };
  Surface surface;
  // Image the renderer draws with the colour: a resource path or the name of a pattern the
  // renderer generates (empty: plain colour).
  std::string mainTexture;

  bool HasProperty(std::string_view property) const;

  // A missing colour reads as opaque white and is logged once per material and property.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  // The "_Color" property.
  Color color() const { return GetColor(kColor); }
  void SetColor(Color value) { SetColor(kColor, value); }
  // The colour a renderer draws: "_MainColor", else "_Color", else white; never logs.
  Color MainColor() const;

  // A missing number reads as 0 and is logged once.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);

  Vector2 GetTextureScale(std::string_view texture) const;
  Vector2 GetTextureOffset(std::string_view texture) const;
  void SetTextureScale(std::string_view texture, Vector2 scale);
  void SetTextureOffset(std::string_view texture, Vector2 offset);
  Vector2 MainTextureScale() const { return GetTextureScale(kMainTexture); }
  Vector2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

 private:
  struct ColorProperty {
    std::string name;
    Color value;
  };
  struct FloatProperty {
    std::string name;
    float value;
  };
  struct TextureTransform {
    std::string name;
    Vector2 scale = Vector2::one();
    Vector2 offset;
  };

  const ColorProperty* FindColor(std::string_view property) const;
  TextureTransform& Texture(std::string_view texture);
  const TextureTransform* FindTexture(std::string_view texture) const;
  void WarnOnce(std::string_view property, std::string_view what) const;

  std::vector<ColorProperty> colors_;
  std::vector<FloatProperty> floats_;
  std::vector<TextureTransform> textures_;
  mutable std::vector<std::string> warned_;
};

}  // namespace iron
