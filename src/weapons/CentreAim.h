// What the player's form weapons share in aiming: the ray through the middle of the main
// camera's view, and whether the player leaves the move stick alone (then the weapons turn to
// where the centre looks instead of keeping their mount's direction).
//
// The follow cameras look down onto the form, so the centre ray meets the road a few metres
// ahead; a weapon turned to that point would shoot the street. A weapon therefore turns to
// what the centre ray meets only when that is something to shoot (an enemy, a ship, a car, a
// prop), and otherwise along the view's heading at its own height, a little raised.
#pragma once

#include <cstdint>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;
class Transform;

struct CentreAim {
  // How far above the view's heading the weapons aim at `distance`.
  static constexpr float kLift = 8;

  // Both touch-input move axes ("Horizontal", "Vertical") read exactly 0.
  static bool StickIdle();
  // The main camera's ray through the screen centre in whole pixels; false without a camera.
  static bool CentreRay(Ray& ray);
  // What the centre ray meets within `distance` on `mask`, past the weapon's own form and
  // through triggers; null when nothing.
  static GameObject* UnderCentre(const Ray& centre, const Transform& weapon, float distance,
                                 std::int32_t mask, Vector3* point = nullptr);
  // Something the crosshair shows red over: a ship, an enemy or a traffic car.
  static bool IsShootable(const GameObject& object);
  // The point a weapon turns to: what the centre ray meets when it can be shot or wrecked,
  // else `distance` along the view's level heading from the weapon, lifted.
  static Vector3 AimPoint(const Transform& weapon, const Ray& centre, float distance,
                          std::int32_t mask);
};

}  // namespace iron
