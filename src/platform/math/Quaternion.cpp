/*
 * Builds, blends and applies rotations stored as unit quaternions with w as the cosine of half the
 * angle. Degenerate directions and unusable lengths fall back to the identity, so callers get a
 * rotation instead of a division by zero. A quaternion and its negation mean the same rotation,
 * and the comparing and blending code allows for that by looking at the sign of the dot product.
 * RotateTowards combines Angle with SlerpUnclamped, while LookRotation goes through an orthonormal
 * basis.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace iron {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  // Normalized returns exactly zero for a very short axis, so exact comparison is enough.
  if (n == Vector3::zero()) return identity();
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

// AngleAxis about one of the unit axes (ax, ay, az being 0 or 1), which needs no normalising:
// the same numbers, for the poses that build several of these per joint and frame.
Quaternion AboutUnitAxis(float degrees, float ax, float ay, float az) {
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
  // EulerAngles undoes this same order, so the two must change together.
  return AboutUnitAxis(yDeg, 0, 1, 0) * AboutUnitAxis(xDeg, 1, 0, 0) * AboutUnitAxis(zDeg, 0, 0, 1);
}

namespace {

// Rotation from an orthonormal basis given as the images of the x, y and z axes.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // The basis vectors form the matrix columns; the first index is the row.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component that is known to be large. Here the trace is
  // positive, so s is above 2.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    // For half a turn about X the diagonal is 1, -1, -1: s = sqrt(4) * 2 = 4 and the result is (1,
    // 0, 0, 0). The trace branch would have divided by zero here.
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::zero()) return identity();
  // In this order the product of up and forward is right: Y cross Z gives X.
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3::zero()) {
    // Looking along the up vector: any right-hand axis perpendicular to it will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f).Normalized();
    if (r == Vector3::zero()) r = Vector3::right();
  }
  // Recomputed from the other two axes, so the up passed in is only a hint and need not be
  // perpendicular to forward.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float d = Vector3::Dot(a, b);
  // For opposite vectors both the cross product and 1 + d vanish, so the formula at the end has no
  // axis left; half a turn about any perpendicular is used instead.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // Happens when a lies along X, which leaves the first cross product empty.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The unnormalised value is the half-angle quaternion times a common factor. From X to Y, c is
  // (0, 0, 1) and d is 0, giving (0, 0, 1, 1) over sqrt(2), a quarter turn about Z.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Differences under roughly 0.16 degrees read as 0, which RotateTowards treats as having
  // arrived.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    // Negating one end keeps the rotation but takes the shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close together, sin(theta) nears zero and the weights below lose precision, so a normalised
  // straight blend replaces them.
  if (d > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  const float theta = std::acos(std::min(d, 1.0f));
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Cheaper than Slerp, but the turning speed is not constant across t.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The cap at 1 stops the turn at the target; a negative step turns away from it.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float m = std::sqrt(Dot(q, q));
  // Also catches NaN and infinite components, since they make the length non-finite.
  if (m < 1e-12f || !std::isfinite(m)) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

bool Quaternion::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w (q x v) + 2 q x (q x v)
  const Vector3 q{x, y, z};
  // Two cross products replace a full matrix; the shortcut holds only for a unit quaternion.
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

namespace {

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself, which must read as 0.
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Vector3 Quaternion::EulerAngles() const {
  // Matrix entries of the rotation Ry * Rx * Rz.
  const float m02 = 2 * (x * z + w * y);
  const float m12 = 2 * (y * z - w * x);
  const float m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z);
  const float m11 = 1 - 2 * (x * x + z * z);
  const float m00 = 1 - 2 * (y * y + z * z);
  const float m20 = 2 * (x * z - w * y);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  const float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.9999f) {
    // Both arguments carry the same cos(x) factor, which is positive and cancels. Near 90 degrees
    // of pitch it vanishes, hence the other branch.
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    ay = std::atan2(-m20, m00);
    // With roll fixed at zero, yaw alone reproduces the remaining turn.
    az = 0;
  }
  return {Wrap360(ax * Mathf::Rad2Deg), Wrap360(ay * Mathf::Rad2Deg), Wrap360(az * Mathf::Rad2Deg)};
}

}  // namespace iron
