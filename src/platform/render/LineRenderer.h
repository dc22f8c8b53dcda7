// LineRenderer: a ribbon through a list of points (a beam, a rope, an aiming line), drawn with
// its material, whose main texture scale and offset let a beam repeat and scroll its pattern.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace iron {

class LineRenderer final : public Renderer {
 public:
  enum class TextureMode { Stretch, Tile };

  bool useWorldSpace = true;  // otherwise the points are in the object's space
  bool loop = false;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  TextureMode textureMode = TextureMode::Stretch;

  Kind kind() const override { return Kind::Line; }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; a negative count is refused with a log line.
  void SetPositionCount(int count);
  // An index outside the points is logged and ignored.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions);
  const std::vector<Vector3>& Positions() const { return positions_; }

  // The points in world space, as the front end draws them. The first form refills `out`, so
  // a caller that keeps it allocates once.
  void WorldPositions(std::vector<Vector3>& out) const;
  std::vector<Vector3> WorldPositions() const;
  // Width at a fraction (0 at the first point, 1 at the last) of the line.
  float WidthAt(float fraction) const;
  bool WorldBounds(Bounds& out) const override;

 private:
  Vector3 WorldPoint(Vector3 point) const;

  std::vector<Vector3> positions_;
};

}  // namespace iron
