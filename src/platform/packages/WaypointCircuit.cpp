/*
 * Treats the child transforms, in order, as a closed loop and answers questions in metres along
 * it. The points and running distances are built on the first query and kept, so waypoints that
 * move or change later count only after Refresh.
 */
#include "platform/packages/WaypointCircuit.h"

#include <algorithm>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"

namespace iron {

void WaypointCircuit::Refresh() { built_ = false; }

void WaypointCircuit::EnsureRoute() const {
  if (built_) return;
  // Set before building, so a route with too few points is not rebuilt on every query.
  built_ = true;
  points_.clear();
  distances_.clear();
  for (const Transform* child : transform()->Children()) {
    const Vector3 p = child->Position();
    if (!p.IsFinite()) {
      Debug::LogWarning("WaypointCircuit on '" + gameObject()->name + "': waypoint '" +
                        child->gameObject()->name + "' is not a place, left out");
      continue;
    }
    points_.push_back(p);
  }
  if (points_.size() < 2) {
    if (!warned_) {
      Debug::LogWarning("WaypointCircuit on '" + gameObject()->name + "': " +
                        std::to_string(points_.size()) +
                        " waypoints, a route needs two; traffic on it stands still");
    }
    warned_ = true;
    return;
  }
  warned_ = false;
  float total = 0;
  distances_.push_back(0);
  // The last leg leads back to the first point, so distances_ has one entry more than points_.
  // Legs of 3, 4 and 5 give 0, 3, 7, 12.
  for (std::size_t i = 0; i < points_.size(); ++i) {
    total += Vector3::Distance(points_[i], points_[(i + 1) % points_.size()]);
    distances_.push_back(total);
  }
}

bool WaypointCircuit::HasRoute() const {
  EnsureRoute();
  // Waypoints all at one place add up to zero length and make no route.
  return points_.size() >= 2 && distances_.back() > 0;
}

float WaypointCircuit::Length() const { return HasRoute() ? distances_.back() : 0.0f; }

int WaypointCircuit::WaypointCount() const {
  EnsureRoute();
  return static_cast<int>(points_.size());
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float distance) const {
  if (!HasRoute() || !std::isfinite(distance)) return {transform()->Position(), transform()->Forward()};
  // Wraps both ways round: on a loop of 12, -1 becomes 11.
  const float d = Mathf::Repeat(distance, distances_.back());
  // The leg that holds d: the last entry not beyond it.
  const auto after = std::upper_bound(distances_.begin(), distances_.end(), d);
  // With distances 0, 3, 7, 12 and d = 5 this gives leg 1, and t is (5 - 3) / 4 = 0.5. The limits
  // keep rounding at either end inside the arrays.
  const std::size_t leg = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - distances_.begin() - 1, 0)),
      points_.size() - 1);
  const Vector3 a = points_[leg], b = points_[(leg + 1) % points_.size()];
  const float span = distances_[leg + 1] - distances_[leg];
  const float t = span > 0 ? (d - distances_[leg]) / span : 0.0f;
  const Vector3 direction = (b - a).Normalized();
  return {Vector3::LerpUnclamped(a, b, t), direction};
}

float WaypointCircuit::NearestDistance(Vector3 position) const {
  if (!HasRoute()) return 0;
  float best = std::numeric_limits<float>::max(), at = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const Vector3 a = points_[i], b = points_[(i + 1) % points_.size()];
    const Vector3 ab = b - a;
    const float sq = ab.SqrMagnitude();
    // Projects onto the leg and stops at its ends; a leg of no length counts as its first point.
    const float t = sq > 0 ? Mathf::Clamp01(Vector3::Dot(position - a, ab) / sq) : 0.0f;
    const float gap = (a + ab * t - position).SqrMagnitude();
    // On a tie the earlier leg wins.
    if (gap < best) {
      best = gap;
      at = distances_[i] + std::sqrt(sq) * t;
    }
  }
  return at;
}

}  // namespace iron
