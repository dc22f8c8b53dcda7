/*
 * Scales a text's font size to screen pixels, using factor 1 when it has no rectangle.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"

namespace iron {

float Text::PixelFontSize() const {
  const RectTransform* rect = rectTransform();
  return static_cast<float>(fontSize) * (rect != nullptr ? rect->ScaleFactor() : 1.0f);
}

}  // namespace iron
