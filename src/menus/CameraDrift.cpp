/*
 * Places the camera on an arc around target each frame, then turns it to the look point.
 */
#include "menus/CameraDrift.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace iron {

void CameraDrift::LateUpdate() {
  elapsed_ += Time::UnscaledDeltaTime();
  const float period = secondsPerSwing > 0 ? secondsPerSwing : 1;
  // With the defaults, 6 seconds in gives 200 + 25 = 225 degrees.
  const float angle = (centreDegrees + swingDegrees * std::sin(elapsed_ / period * 2 * Mathf::PI)) * Mathf::Deg2Rad;
  const Vector3 at = target + Vector3(std::sin(angle) * distance, height, std::cos(angle) * distance);
  transform()->SetPosition(at);
  transform()->LookAt(target + lookOffset);
}

}  // namespace iron
