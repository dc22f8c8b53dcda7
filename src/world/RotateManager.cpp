/*
 * Turns the stick into two rotations per frame: a yaw summed in mouseX and set on this object, and
 * a pitch added to the gun's present local x and held between the limits. Without a gun the yaw
 * still works.
 */
#include "world/RotateManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/TouchInput.h"

namespace iron {

namespace {

// fmod keeps the sign, so a negative remainder gets a full turn added: -30 becomes 330, while 370
// becomes 10.
float Wrap360(float degrees) {
  const float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

void RotateManager::Update() {
  // Subtracted here and negated below, so a positive stick raises the yaw.
  mouseX -= TouchInput::GetAxis("Horizontal") * speed;
  mouseY = TouchInput::GetAxis("Vertical") * speed;
  transform()->SetEulerAngles({0, -mouseX, 0});
  GameObject* gun = _Gun.get();
  if (gun != nullptr) {
    const Vector3 e = gun->transform()->LocalEulerAngles();
    UpdownCurrentRotation = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
  }
  // Limits the wrong way round would make clamp undefined; the lower one holds then.
  const float low = minVertLimit, high = std::max(minVertLimit, maxVertLimit);
  UpDownRotationAngle = UpdownCurrentRotation;
  UpDownRotationAngle.x = std::clamp(UpdownCurrentRotation.x + mouseY * speed, low, high);
  if (gun != nullptr) gun->transform()->SetLocalEulerAngles(UpDownRotationAngle);
}

}  // namespace iron
