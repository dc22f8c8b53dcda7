/*
 * Works out where a weapon should point from a ray through the middle of the main camera's view.
 * CentreRay supplies the ray, UnderCentre finds what it meets, and AimPoint keeps that hit if its
 * tags qualify or falls back to a level heading. Nothing is stored between calls.
 */
#include "weapons/CentreAim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/ShotQuery.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "weapons/WeaponHits.h"

namespace iron {

bool CentreAim::StickIdle() {
  return TouchInput::GetAxis("Horizontal") == 0 && TouchInput::GetAxis("Vertical") == 0;
}

bool CentreAim::CentreRay(Ray& ray) {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return false;
  ray = camera->ScreenPointToRay(Vector2(static_cast<float>(Screen::width() / 2),
                                         static_cast<float>(Screen::height() / 2)));
  return true;
}

bool CentreAim::IsShootable(const GameObject& object) {
  for (std::string_view tag : {"SpaceShip", "Enemy", "TrafficCar"}) {
    if (WeaponHits::TaggedUpwards(&object, tag) != nullptr) return true;
  }
  return false;
}

GameObject* CentreAim::UnderCentre(const Ray& centre, const Transform& weapon, float distance,
                                   std::int32_t mask, Vector3* point) {
  const Vector3 direction = centre.direction.Normalized();
  if (direction == Vector3::zero()) return nullptr;
  RaycastHit hit;
  // A radius of 0 makes the sweep a plain ray; the weapon's root is passed so that its own form is
  // skipped.
  if (!ShotQuery::Sweep(centre.origin, direction, distance, 0, mask, weapon.Root(), nullptr, hit) ||
      hit.collider == nullptr) {
    return nullptr;
  }
  if (point != nullptr) *point = hit.point;
  return hit.collider->gameObject();
}

Vector3 CentreAim::AimPoint(const Transform& weapon, const Ray& centre, float distance,
                            std::int32_t mask) {
  Vector3 point;
  if (GameObject* struck = UnderCentre(centre, weapon, distance, mask, &point)) {
    // "Props" counts here but not in IsShootable, so a weapon can turn to a prop that IsShootable
    // rejects.
    for (std::string_view tag : {"SpaceShip", "Enemy", "TrafficCar", "Props"}) {
      if (WeaponHits::TaggedUpwards(struck, tag) != nullptr) return point;
    }
  }
  // Height is dropped to get a level heading. A view straight down leaves zero, and the weapon's
  // own forward is used.
  Vector3 heading(centre.direction.x, 0, centre.direction.z);
  heading = heading.Normalized();
  if (heading == Vector3::zero()) heading = weapon.Forward();
  // The lift is fixed, so the upward angle depends on range: 8 over 100 is about 4.6 degrees, 8
  // over 20 about 22.
  return weapon.Position() + heading * distance + Vector3(0, kLift, 0);
}

}  // namespace iron
