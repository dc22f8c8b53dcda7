/*
 * Fires pooled or instantiated projectiles from a set of muzzles at a limited rate, and turns its
 * object towards an aim point. Fire checks settings, ammo and reload, then for each shot picks a
 * muzzle, makes the object and launches it; the reload clock and effects follow once for the whole
 * volley. The camera, ray and target ways of aiming all end in AimAt.
 */
#include "platform/packages/Launcher.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/Projectile.h"
#include "platform/packages/ShotQuery.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

bool GoodRate(float rate) { return std::isfinite(rate) && rate > 0; }

}  // namespace

// Fills the pool ahead of the first shot; MakeShot adds it if it is still absent then.
void Launcher::Start() {
  if (!poolName.empty() && projectile && !ObjectPool::HasPool(poolName)) {
    ObjectPool::AddPool(poolName, projectile, poolPreload);
  }
}

// While a target is set, it overrides any other aim on each fixed step.
void Launcher::FixedUpdate() {
  if (Transform* aimed = target.get()) AimAt(aimed->Position());
}

bool Launcher::CheckSettings() {
  if (!projectile) {
    if (!warnedTemplate_) {
      Debug::LogWarning("Launcher on '" + gameObject()->name + "' has no projectile template");
      warnedTemplate_ = true;
    }
    return false;
  }
  warnedTemplate_ = false;
  if (!GoodRate(rate)) {
    if (!warnedRate_) {
      Debug::LogWarning("Launcher on '" + gameObject()->name + "': rate " + Text(rate) +
                        " shots a second refused, not firing");
      warnedRate_ = true;
    }
    return false;
  }
  warnedRate_ = false;
  return true;
}

// Only an ammo of exactly 0 blocks firing; a negative count is never reduced and so means
// unlimited. The slack lets a shot through marginally before the full interval.
bool Launcher::CanFire() const {
  if (ammo == 0 || !GoodRate(rate)) return false;
  return Time::TimeAsDouble() - lastShot_ + Time::kDueSlack >= 1.0 / rate;
}

float Launcher::ReloadTime() const { return GoodRate(rate) ? 1 / rate : 0; }

float Launcher::ReloadLeft() const {
  if (!GoodRate(rate)) return 0;
  const double left = 1.0 / rate - (Time::TimeAsDouble() - lastShot_);
  // Uses the same slack as CanFire, so 0 is reported exactly when the interval no longer blocks a
  // shot.
  return left > Time::kDueSlack ? static_cast<float>(left) : 0;
}

bool Launcher::Fire() {
  // CheckSettings goes first because it logs why nothing is fired, while CanFire refuses silently.
  if (!CheckSettings() || !CanFire()) return false;
  const std::size_t shots = volley && !muzzles.empty() ? muzzles.size() : 1;
  bool fired = false;
  // Ammo can run out within a volley: four muzzles with 3 rounds fire three shots.
  for (std::size_t i = 0; i < shots && ammo != 0; ++i) {
    const Transform& muzzle = NextMuzzle();
    GameObject* shot = MakeShot(muzzle);
    if (shot == nullptr) break;
    if (ammo > 0) --ammo;
    fired = true;
    Launch(*shot, muzzle);
  }
  // If nothing was made, the reload clock is left alone and the next call may try at once; after a
  // partial volley it does start.
  if (!fired) return false;
  lastShot_ = Time::TimeAsDouble();
  ShowShot();
  return true;
}

// Takes muzzles in turn, remembering its place between calls. Null entries are skipped, and with
// none left the launcher's own transform serves.
const Transform& Launcher::NextMuzzle() {
  for (std::size_t tries = 0; tries < muzzles.size(); ++tries) {
    // The modulo keeps the index valid if the list has become shorter since the last shot.
    const Transform* muzzle = muzzles[nextMuzzle_ % muzzles.size()].get();
    nextMuzzle_ = (nextMuzzle_ + 1) % muzzles.size();
    if (muzzle != nullptr) return *muzzle;
  }
  return *transform();
}

GameObject* Launcher::MakeShot(const Transform& muzzle) {
  const Vector3 at = muzzle.Position();
  const Quaternion facing = muzzle.Rotation();
  if (poolName.empty()) return Instantiate(projectile.get(), at, facing);
  if (!ObjectPool::HasPool(poolName)) ObjectPool::AddPool(poolName, projectile, poolPreload);
  return ObjectPool::Spawn(poolName, projectile.get(), at, facing);
}

void Launcher::Launch(GameObject& shot, const Transform& muzzle) {
  // Shots leave along the muzzle's forward axis, not towards aimPoint_, so a muzzle turned away
  // from the launcher's aim misses it.
  const Vector3 velocity = muzzle.Forward() * speed;
  if (Projectile* flying = shot.GetComponent<Projectile>()) {
    // Damage and mask are set on each shot before it launches, since a pooled object may carry
    // values from earlier use.
    flying->damage = damage;
    flying->targetMask = targetMask;
    flying->Launch(velocity, Ref<GameObject>(transform()->Root()->gameObject()));
  } else if (Rigidbody* body = shot.GetComponent<Rigidbody>()) {
    body->SetVelocity(velocity);
  }
  OnFired(shot);
}

void Launcher::ShowShot() {
  if (ParticleSystem* flash = muzzleFlash.get()) {
    flash->Stop();
    flash->Play();
  }
  if (AudioSource* source = audioSource.get(); source != nullptr && fireSound) {
    source->PlayOneShot(fireSound);
  }
}

void Launcher::AimAt(Vector3 point) {
  if (!point.IsFinite()) {
    Debug::LogWarning("Launcher on '" + gameObject()->name + "': aim point " + Text(point) +
                      " refused");
    return;
  }
  aimPoint_ = point;
  // The point is stored even when the launcher sits on it, but then there is no direction to turn
  // to.
  if ((point - transform()->Position()).SqrMagnitude() > 1e-8f) transform()->LookAt(point);
}

void Launcher::AimByRay(const Ray& ray, float maxDistance) {
  if (!ray.origin.IsFinite() || !ray.direction.IsFinite() || !std::isfinite(maxDistance) ||
      maxDistance <= 0 || ray.direction == Vector3::zero()) {
    Debug::LogWarning("Launcher on '" + gameObject()->name + "': aiming ray from " +
                      Text(ray.origin) + " along " + Text(ray.direction) + " over " +
                      Text(maxDistance) + " refused");
    return;
  }
  // Unit length makes maxDistance count in metres along the ray, whatever length the caller
  // passed.
  const Vector3 direction = ray.direction.Normalized();
  RaycastHit hit;
  const Transform* own = transform()->Root();
  // Aiming at the spot hit, not parallel to the ray, makes up for a ray that starts elsewhere,
  // such as at the camera. A miss uses the ray's far end.
  if (ShotQuery::Sweep(ray.origin, direction, maxDistance, 0, aimMask, own, nullptr, hit)) {
    AimAt(hit.point);
  } else {
    AimAt(ray.origin + direction * maxDistance);
  }
}

// Without a main camera the previous aim stays.
void Launcher::AimByCamera(float maxDistance) {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  const Vector3 centre(static_cast<float>(Screen::width() / 2),
                       static_cast<float>(Screen::height() / 2), 0);
  AimByRay(camera->ScreenPointToRay(centre), maxDistance);
}

}  // namespace iron
