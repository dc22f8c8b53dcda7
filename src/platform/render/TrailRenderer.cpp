#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace iron {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      emitting(other.emitting),
      time(other.time),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      minVertexDistance(other.minVertexDistance),
      startColor(other.startColor),
      endColor(other.endColor) {}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::OnEnable() {
  // A pooled object that comes back elsewhere must not draw a streak from where it left.
  points_.clear();
  now_ = Time::TimeAsDouble();
  Renderer::OnEnable();
}

void TrailRenderer::Advance(double now) {
  now_ = now;
  const double life = std::isfinite(time) ? std::max(0.0f, time) : 0.0;
  std::erase_if(points_, [&](const Laid& p) { return now - p.born >= life; });
  if (!emitting || life <= 0) return;
  const Vector3 here = transform()->Position();
  const float spacing = std::max(0.0f, minVertexDistance);
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= spacing) {
    if (points_.capacity() == 0) points_.reserve(RoomForLife(life));
    points_.push_back({here, now});
  }
}

// At most one point is laid a frame: room for a whole life of them at 60 frames a second,
// taken with the first point, spares a trail that keeps emitting from growing frame by frame.
std::size_t TrailRenderer::RoomForLife(double life) {
  constexpr double kFramesPerSecond = 60;
  constexpr double kMostPoints = 1024;
  return static_cast<std::size_t>(std::min(life * kFramesPerSecond, kMostPoints)) + 1;
}

TrailRenderer::Point TrailRenderer::Shade(Vector3 position, float age) const {
  const float t = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
  return {position, startWidth + (endWidth - startWidth) * t, Color::Lerp(startColor, endColor, t)};
}

void TrailRenderer::DrawnPoints(std::vector<Point>& out) const {
  out.clear();
  out.reserve(points_.size() + 1);
  const Vector3 here = transform()->Position();
  if (emitting && (points_.empty() || points_.back().position != here))
    out.push_back(Shade(here, 0));
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    out.push_back(Shade(it->position, static_cast<float>(now_ - it->born)));
  }
}

std::vector<TrailRenderer::Point> TrailRenderer::DrawnPoints() const {
  std::vector<Point> out;
  DrawnPoints(out);
  return out;
}

bool TrailRenderer::WorldBounds(Bounds& out) const {
  if (points_.empty()) return false;
  out = Bounds(points_.front().position, Vector3::zero());
  for (const Laid& p : points_) out.Encapsulate(p.position);
  out.Encapsulate(transform()->Position());
  out.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));
  return true;
}

}  // namespace iron
