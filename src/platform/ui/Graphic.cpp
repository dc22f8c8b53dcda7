/*
 * Answers where a graphic lies on the screen and whether a pointer stops at it; without a
 * RectTransform the rectangle is a default one.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"

namespace iron {

RectTransform::Rect Graphic::ScreenRect() const {
  const RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->ScreenRect() : RectTransform::Rect{};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!raycastTarget || !IsActiveAndEnabled()) return false;
  return ScreenRect().Contains(screenPoint);
}

}  // namespace iron
