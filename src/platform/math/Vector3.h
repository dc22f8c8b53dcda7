// Three-component vector in the engine's left-handed, Y-up world (metres).
#pragma once

#include <cmath>
#include <limits>

namespace iron {

// Holds three floats by value and supplies the arithmetic on which boxes, planes, rays,
// quaternions and matrices are built. Short operations are inline here, many of them constexpr,
// and the angular and spring functions are only declared. Operations that need a direction guard
// against near-zero lengths by returning zero or the input, whereas plain division does not check
// its divisor. Angles are in degrees, except the step of RotateTowards, which is in radians.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  // Exact comparison without tolerance. Testing a normalised vector against zero() still works,
  // because Normalize returns that exact value for short input.
  constexpr bool operator==(const Vector3&) const = default;
  // An index other than 0 or 1 yields z; there is no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Avoids the square root, so prefer it when comparing lengths, and square the limit as well.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // The zero vector when the length is at most 1e-5, so callers never divide by zero.
  Vector3 Normalized() const { return Normalize(*this); }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static Vector3 Normalize(Vector3 v) {
    const float m = v.Magnitude();
    return m > 1e-5f ? v / m : zero();
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. Y cross Z gives X, and Z cross X
  // gives Y.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Symmetric in its arguments, since only the length of the difference is used.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // Keeps the result on the segment; LerpUnclamped extrapolates beyond it.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Min(Vector3 a, Vector3 b) {
    // fmin picks the number when one side is NaN, so a single NaN component does not spread into a
    // box.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.SqrMagnitude();
    // Comparing squares skips the root for vectors already short enough, and also returns a zero
    // vector before the division below.
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.SqrMagnitude();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) is 2 * 6 / 4 = 3 along X. A near-zero onNormal gives zero.
    return sq < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / sq);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // With a near-zero normal the projection is zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
  }
  static Vector3 Reflect(Vector3 direction, Vector3 normal) {
    // The normal must have unit length. Direction (1, -1, 0) against up has dot -1 and becomes (1,
    // 1, 0).
    return direction - normal * (2.0f * Dot(normal, direction));
  }
  // Unsigned angle between two directions in degrees.
  static float Angle(Vector3 from, Vector3 to);
  // Positive when the turn from one to the other has its cross product on the axis's side; vectors
  // perpendicular to that product give a positive angle.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Lands on target exactly once it is within maxDistanceDelta.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Rotates current toward target by at most maxRadiansDelta, and changes its length by at
  // most maxMagnitudeDelta.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  // Spherical interpolation of directions, with the lengths interpolated linearly.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Critically damped spring; currentVelocity is carried from call to call.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime,
                            float maxSpeed = std::numeric_limits<float>::infinity());
};

// Lets the scalar stand on the left as well; the member operator covers only the right.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace iron
