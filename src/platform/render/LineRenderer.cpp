/*
 * Stores a line's points and answers where the line runs and how wide it is. The setters keep
 * non-finite points out. The world-space queries pass each stored point through WorldPoint, so the
 * choice between world and object space is made in one place.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"

namespace iron {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    Debug::LogError("LineRenderer on '" + name() + "': position count " + std::to_string(count) +
                    " is negative; ignored");
    return;
  }
  positions_.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer on '" + name() + "': no point " + std::to_string(index) +
                    " (it has " + std::to_string(positionCount()) + ")");
    return;
  }
  if (!position.IsFinite()) {
    Debug::LogWarning("LineRenderer on '" + name() + "': point " + std::to_string(index) +
                      " is not finite; ignored");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions_[static_cast<std::size_t>(index)];
}

// Non-finite points are removed, not replaced, so later indices shift: of five points with a bad
// third one, four stay and the old index 3 becomes 2.
void LineRenderer::SetPositions(std::vector<Vector3> positions) {
  std::erase_if(positions, [](const Vector3& p) { return !p.IsFinite(); });
  positions_ = std::move(positions);
}

Vector3 LineRenderer::WorldPoint(Vector3 point) const {
  return useWorldSpace ? point : transform()->TransformPoint(point);
}

void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
  out.clear();
  out.reserve(positions_.size());
  for (const Vector3& p : positions_) out.push_back(WorldPoint(p));
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out;
  WorldPositions(out);
  return out;
}

// The fraction is clamped, so values outside 0..1 read as the end widths. Widths 1 and 3 with a
// multiplier of 2 give 3 at 0.25.
float LineRenderer::WidthAt(float fraction) const {
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

bool LineRenderer::WorldBounds(Bounds& out) const {
  if (positions_.size() < 2) return false;
  // Point by point rather than through WorldPositions(): the visibility step asks every frame.
  out = Bounds(WorldPoint(positions_.front()), Vector3::zero());
  for (const Vector3& p : positions_) out.Encapsulate(WorldPoint(p));
  // Width runs linearly between the ends, so the larger end covers the whole line; the absolute
  // value keeps a negative width from shrinking the box.
  out.Expand(std::max(std::fabs(WidthAt(0)), std::fabs(WidthAt(1))));
  return true;
}

}  // namespace iron
