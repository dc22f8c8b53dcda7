// Scalar helpers shared by the whole engine: clamping, wrapping, angle arithmetic, easing.
#pragma once

#include <algorithm>
#include <cmath>

namespace iron {

// Collects stateless scalar functions that the vector, quaternion and matrix code builds on. The
// angle functions work in degrees and rest on Repeat, which DeltaAngle uses to find the short way
// round; the angle versions of interpolation and stepping then add that difference to the start
// angle.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1.17549435e-38f;
  static constexpr float Infinity = INFINITY;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) {
    // Equal endpoints give 0 instead of dividing by zero.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
  }
  // Wraps t into [0, length).
  static float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor makes negative input wrap upwards: -30 with length 360 gives -30 + 360 = 330. The
    // clamp absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 5, t = 7 stays 7 within the period of 10 and folds back to 5 - 2 = 3.
    return length - std::fabs(t - length);
  }
  // Shortest signed difference between two angles in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and leftover rounding error.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current plus the short difference, so the result can leave 0 to 360: 350 toward
    // 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
  }
  static bool Approximately(float a, float b) {
    // The tolerance scales with the larger operand; the small floor keeps it above zero, so that 0
    // and 0 pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Critically damped spring toward target; currentVelocity is carried between calls.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime, float maxSpeed = Infinity);
  static bool IsFinite(float v) { return std::isfinite(v); }
};

}  // namespace iron
