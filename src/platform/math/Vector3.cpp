/*
 * Implements the vector operations that need trigonometry or several steps. RotateTowards and
 * Slerp split each vector into length and unit direction, turn the direction with TurnUnit and
 * treat the length separately; vectors too short to have a direction go to straight-line movement
 * or blending instead. SmoothDamp is the vector form of the scalar spring in Mathf.
 */
#include "platform/math/Vector3.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace iron {

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can carry the cosine just outside -1..1, where acos gives NaN.
  const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  // The sign tells which side of the axis the cross product falls on: forward to right about up is
  // +90. The axis affects only the sign, never the size.
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float dist = delta.Magnitude();
  // The zero test matters for a negative step, which would otherwise divide zero by zero.
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDistanceDelta;
}

namespace {

// Rotates a unit vector toward another unit vector by angle radians within their plane.
Vector3 TurnUnit(Vector3 a, Vector3 b, float angle) {
  // Removing the part of b along a leaves the direction to turn into, at right angles to a.
  Vector3 ortho = b - a * Vector3::Dot(a, b);
  if (ortho.SqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular does.
    ortho = Vector3::Cross(a, std::fabs(a.y) < 0.99f ? Vector3::up() : Vector3::right());
  }
  ortho = ortho.Normalized();
  return a * std::cos(angle) + ortho * std::sin(angle);
}

}  // namespace

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float curLen = current.Magnitude();
  const float tgtLen = target.Magnitude();
  if (curLen < 1e-6f || tgtLen < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  const Vector3 a = current / curLen;
  const Vector3 b = target / tgtLen;
  const float angle = std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
  const float len = Mathf::MoveTowards(curLen, tgtLen, maxMagnitudeDelta);
  // Reached within this step, so the exact target direction is used.
  if (angle <= maxRadiansDelta) return b * len;
  return TurnUnit(a, b, maxRadiansDelta) * len;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float aLen = a.Magnitude();
  const float bLen = b.Magnitude();
  if (aLen < 1e-6f || bLen < 1e-6f) return Lerp(a, b, t);
  const Vector3 ua = a / aLen;
  const Vector3 ub = b / bLen;
  const float angle = std::acos(std::clamp(Dot(ua, ub), -1.0f, 1.0f));
  // Halfway from X with length 1 to Y with length 3 this gives 45 degrees and length 2, about
  // (1.41, 1.41, 0).
  return TurnUnit(ua, ub, angle * t) * (aLen + (bLen - aLen) * t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  // Clamps the offset as a whole rather than per axis, so the speed limit keeps the direction of
  // travel.
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  Vector3 result = target + (change + temp) * decay;
  // Never overshoot the target.
  if (Dot(originalTarget - current, result - originalTarget) > 0) {
    // A positive dot product above means the step went past the target.
    result = originalTarget;
    currentVelocity = (result - originalTarget) / std::max(deltaTime, 1e-6f);
  }
  return result;
}

}  // namespace iron
