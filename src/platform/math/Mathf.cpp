/*
 * Advances a scalar one time step along a damped spring, using a polynomial in place of the
 * exponential decay so that large steps stay stable. The caller keeps the velocity between calls.
 */
#include "platform/math/Mathf.h"

namespace iron {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float originalTarget = target;
  // Limiting the offset caps the speed; the spring then chases a nearer, temporary target.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    // Landing exactly on the target also leaves the velocity at zero.
    result = originalTarget;
    currentVelocity = (result - originalTarget) / std::max(deltaTime, 1e-6f);
  }
  return result;
}

}  // namespace iron
