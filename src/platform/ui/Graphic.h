// Graphic: the base of what a canvas draws (images, texts): a colour, whether it catches
// pointers, and the tint a button lays over it. Needs a RectTransform on its object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace iron {

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  // Whether pointers stop at it; a pointer event then goes to the first handler on this object
  // or above it.
  bool raycastTarget = true;

  // The colour as drawn: `color` under the tint of a button that drives this graphic.
  Color DrawColor() const { return color * tint_; }
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  RectTransform::Rect ScreenRect() const;
  // True when a pointer at this screen point stops here: drawn (live), a raycast target, and
  // the point inside the rectangle.
  bool Raycast(Vector2 screenPoint) const;

 private:
  Color tint_ = Color::white();
};

}  // namespace iron
