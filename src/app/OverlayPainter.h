// Paints what floats over the world into the UI renderer: the world-space bars under the
// user interface, and the mini-map's round radar in its corner on top of it, with the target's
// arrow in the middle and an icon per kind for each blip (player, enemy, ship, pickup,
// objective).
#pragma once

#include <vector>

#include "app/UiRenderer.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/packages/MiniMap.h"

namespace iron {

class Scene;

class OverlayPainter {
 public:
  void PaintBars(Scene& scene, UiRenderer& ui);
  void PaintRadar(Scene& scene, UiRenderer& ui, int width, int height);

  // How many bars and blips the last paints drew.
  int PaintedBars() const { return bars_; }
  int PaintedBlips() const { return blips_; }

 private:
  void Disc(Vector2 centre, float radius, Color color, int segments);
  void Ring(Vector2 centre, float radius, float thickness, Color color);
  // A shape of `count` corners (3 a triangle, 4 a diamond) pointing at `heading` degrees
  // clockwise from up.
  void Marker(Vector2 centre, float size, float heading, int corners, Color color);
  void Blip(const MiniMap::Blip& blip, Vector2 at, float size);

  UiRenderer* ui_ = nullptr;
  std::vector<Vector2> points_;
  int bars_ = 0;
  int blips_ = 0;
};

}  // namespace iron
