// Image: a rectangle drawn from a sprite (an image file tinted by the colour) or as a solid
// colour, optionally filled only in part, as bars and round timers are.
#pragma once

#include <memory>
#include <string_view>

#include "platform/services/Sprite.h"
#include "platform/ui/Graphic.h"

namespace iron {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
  // the top. Radial360: 0 starts at the bottom, 1 right, 2 top, 3 left.

  // Null draws a solid rectangle of `color`.
  std::shared_ptr<const Sprite> sprite;
  // Fill applies only to Filled images.
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // The look of a solid image: corners rounded by this share of its shorter side (0 square,
  // 0.5 a pill), an outline of this share of the shorter side in its own colour (tinted as
  // the image is), and drawn sunken (a little smaller, the outline lit) while a button holds
  // it pressed.
  float roundness = 0;
  float outline = 0;
  Color outlineColor{1, 1, 1, 0.5f};
  bool sunken = false;

  float FillAmount() const { return fillAmount_; }
  // Kept within 0..1; a NaN is refused with a log line and the fill stays as it was.
  void SetFillAmount(float amount);

  // The sprite registered or stored under a resource path; logs and keeps a solid colour
  // when there is none.
  void SetSprite(std::string_view resourcePath);

 private:
  float fillAmount_ = 1;
};

}  // namespace iron
