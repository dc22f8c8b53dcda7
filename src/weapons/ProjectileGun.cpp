#include "weapons/ProjectileGun.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/Debug.h"
#include "platform/ui/Image.h"
#include "player/Handler.h"
#include "weapons/GunProjectile.h"
#include "weapons/VirtualInput.h"

namespace iron {

namespace {

bool IsShootable(const GameObject& object) {
  for (std::string_view tag : {"SpaceShip", "Enemy", "TrafficCar"}) {
    if (object.CompareTag(tag)) return true;
  }
  return false;
}

// The ray through the middle of the main camera's view, when there is a camera.
bool CentreRay(Ray& ray) {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return false;
  ray = camera->ScreenPointToRay(Vector2(static_cast<float>(Screen::width()) / 2,
                                         static_cast<float>(Screen::height()) / 2));
  return true;
}

}  // namespace

Color ProjectileGun::CrosshairColour(const GameObject* underCentre) {
  return underCentre && IsShootable(*underCentre) ? Color::red() : Color::green();
}

std::string_view ProjectileGun::InputName() const {
  return gameObject()->CompareTag("Shotgun") ? "Shootgun" : "Gun";
}

bool ProjectileGun::Fire() {
  if (projectiles.empty()) return Launcher::Fire();
  if (currentProjectile < 0 || currentProjectile >= static_cast<int>(projectiles.size())) {
    Debug::LogWarning("Gun \"" + gameObject()->name + "\": round " +
                      std::to_string(currentProjectile) + " does not exist, the first is used");
    currentProjectile = 0;
  }
  projectile = projectiles[static_cast<std::size_t>(currentProjectile)];
  return Launcher::Fire();
}

// A gun round picks what it hurts by tag: the launcher's plain damage is not sent as well.
void ProjectileGun::OnFired(GameObject& shot) {
  if (auto* round = shot.GetComponent<GunProjectile>()) round->targetMask = 0;
}

void ProjectileGun::Update() {
  if (IsPlayer && TouchInput::GetAxis("Horizontal") == 0 && TouchInput::GetAxis("Vertical") == 0) {
    AimAtCentre();
  }
  ColourCrosshair();
  if (VirtualInput::GetButtonDown(InputName())) Fire();
}

void ProjectileGun::AimAtCentre() {
  Ray ray;
  if (!CentreRay(ray)) return;
  AimAt(ray.origin + ray.direction * kAimDistance + Vector3(0, kAimLift, 0));
}

void ProjectileGun::ColourCrosshair() {
  Handler* handler = Handler::Instance.get();
  Image* crosshair = handler ? handler->cosshairImage.get() : nullptr;
  if (crosshair == nullptr) return;
  Ray ray;
  if (!CentreRay(ray)) return;
  RaycastHit hit;
  const bool onSomething = Physics::Raycast(ray, hit, kAimDistance);
  crosshair->color =
      CrosshairColour(onSomething && hit.collider ? hit.collider->gameObject() : nullptr);
}

}  // namespace iron
