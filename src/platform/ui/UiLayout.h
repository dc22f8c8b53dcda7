// UiLayout: a RectTransform's layout as one value, so a scene builder places an element in one
// line: where on its parent it hangs (anchors), which of its own points hangs there (pivot),
// how far from there (position) and how big (size), in canvas units.
#pragma once

#include "platform/math/Vector2.h"

namespace iron {

class RectTransform;

struct UiLayout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position;
  Vector2 size{100, 100};  // for stretched layouts: added to the stretched size

  // Points of the parent, for At().
  static constexpr Vector2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
  static constexpr Vector2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
  static constexpr Vector2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};

  // Hung at a point of the parent by the same point of itself, so At(TopRight, {-20, -20},
  // {200, 80}) sits 20 units in from the top-right corner whatever the screen.
  static UiLayout At(Vector2 point, Vector2 position, Vector2 size) {
    return {point, point, point, position, size};
  }
  // Stretched over the parent, `margin` units in from every edge.
  static UiLayout Fill(float margin = 0) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}};
  }
  // Stretched between two points of the parent (fractions of its size).
  static UiLayout Between(Vector2 anchorMin, Vector2 anchorMax) {
    return {anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  }

  void ApplyTo(RectTransform& rect) const;
};

}  // namespace iron
