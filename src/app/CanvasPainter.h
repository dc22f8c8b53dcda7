// Paints a scene's user interface into the UI renderer from the scene's UI draw list: every
// drawn image (solid or from its sprite, filled in part as bars and round timers are) and
// text, in drawing order, with button tints already in their colours.
#pragma once

#include <vector>

#include "app/UiRenderer.h"
#include "platform/ui/UiDrawList.h"

namespace iron {

class Scene;
class SpriteTextures;

class CanvasPainter {
 public:
  void Paint(Scene& scene, SpriteTextures& sprites, UiRenderer& ui);
  // How many graphics the last Paint drew.
  int Painted() const { return painted_; }

  // The polygon of a radial fill of `amount` (0..1) over the rectangle, around its centre:
  // the centre first, then points along the edge. `origin` 0 bottom, 1 right, 2 top, 3 left.
  static void RadialFan(const PixelRect& rect, float amount, int origin, bool clockwise,
                        std::vector<Vector2>& points);
  // The outline of the rectangle with its corners rounded by `radius` pixels (kept within
  // half the shorter side), counter-clockwise from the bottom-right corner's arc.
  static void RoundedOutline(const PixelRect& rect, float radius, std::vector<Vector2>& points);
  // Where a shaped image (rounded, outlined, sunken) is drawn: its rectangle, less the inset
  // of a sunken one.
  static PixelRect ShapedRect(const UiDrawList::Item& image, PixelRect rect);

 private:
  void PaintImage(const UiDrawList::Item& image, SpriteTextures& sprites, UiRenderer& ui);
  void PaintText(const UiDrawList::Item& text, UiRenderer& ui);
  void PaintShaped(const UiDrawList::Item& image, const PixelRect& rect, Color color, UiRenderer& ui);

  UiDrawList list_;
  std::vector<Vector2> points_;
  std::vector<Vector2> uvs_;
  std::vector<Vector2> inner_;
  int painted_ = 0;
};

}  // namespace iron
