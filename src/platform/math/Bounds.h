// Axis-aligned box given by centre and extents (half sizes).
#pragma once

#include "platform/math/Vector3.h"

namespace iron {

// Keeps a box as centre and half sizes and derives its corners on demand, so moving the box means
// changing only the centre. Growing to include a point or another box goes through the corners:
// take the component-wise minimum and maximum, then rebuild centre and extents. A default box is a
// zero-size point at the origin, so encapsulating into it keeps the origin inside.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Takes the full size, not the extents: a size of 4 on an axis reaches 2 either side of the
  // centre.
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }

  void SetMinMax(Vector3 lo, Vector3 hi) { *this = FromMinMax(lo, hi); }
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
  }
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
  void Expand(Vector3 amount) { extents += amount * 0.5f; }
  bool Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    // Boxes that merely touch count as intersecting, since the comparisons are inclusive.
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
  }
  Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
  float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace iron
