/*
 * Turns an angle that grows with frame time into a point on a circle, then aims from there at the
 * centre.
 */
#include "scenes/city/CityFlyover.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace iron {

void CityFlyover::LateUpdate() {
  angle += degreesPerSecond * Time::DeltaTime();
  const Vector3 offset = Quaternion::Euler(0, angle, 0) * Vector3(0, 0, -radius);
  transform()->SetPosition(centre + offset + Vector3(0, height, 0));
  transform()->LookAt(centre);
}

}  // namespace iron
