// Launcher: a weapon that fires copies of a projectile template from its muzzles, at most
// `rate` shots a second, while it has ammunition. It can be turned to aim at a point, along a
// ray (the camera's centre, for one: at what the ray meets, else at its far end), or kept on a
// target. A shot is a Projectile when the template has one (launched with the launcher's
// damage, target layers and its object's root as the shooter), else a plain body thrown at
// `speed`. Given a pool name it takes its shots from that object pool, made on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Script.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class AudioClip;
class AudioSource;
class ParticleSystem;
class Transform;

class Launcher : public Script {
 public:
  Ref<GameObject> projectile;
  // Where shots leave, along each muzzle's forward; the launcher itself when there are none.
  std::vector<Ref<Transform>> muzzles;
  float speed = 100;
  // Shots per second.
  float rate = 2;
  // Rounds left; -1 is without end. Each projectile fired takes one.
  int ammo = -1;
  std::int32_t targetMask = Physics::AllLayers;
  int damage = 10;
  // Every muzzle fires on each shot; otherwise they take turns.
  bool volley = false;
  // Object pool the shots come from; empty: each shot is a new copy.
  std::string poolName;
  int poolPreload = 0;
  // Kept aimed at on every fixed step while set.
  Ref<Transform> target;
  // Layers an aiming ray stops on.
  std::int32_t aimMask = Physics::DefaultRaycastLayers;
  // Shown and heard on each shot, when set.
  Ref<ParticleSystem> muzzleFlash;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> fireSound;

  // Fires one shot when the rate, the ammunition and the template allow; true when it did.
  virtual bool Fire();
  // Ready now: the time since the last shot is at least 1 / rate and a round is left.
  bool CanFire() const;
  // Seconds between two shots at the rate, and those still to wait before the next one.
  float ReloadTime() const;
  float ReloadLeft() const;
  void AimAt(Vector3 point);
  void AimByRay(const Ray& ray, float maxDistance);
  // The main camera's centre ray, as a player's weapon aims.
  void AimByCamera(float maxDistance);
  Vector3 AimPoint() const { return aimPoint_; }

  void Start() override;
  void FixedUpdate() override;

 protected:
  // A class that extends the launcher sets up each shot here, after it is launched.
  virtual void OnFired(GameObject& /*shot*/) {}

 private:
  bool CheckSettings();
  GameObject* MakeShot(const Transform& muzzle);
  void Launch(GameObject& shot, const Transform& muzzle);
  void ShowShot();
  const Transform& NextMuzzle();

  Vector3 aimPoint_;
  double lastShot_ = -1e9;
  std::size_t nextMuzzle_ = 0;
  // A bad setting is logged once until it is mended.
  bool warnedRate_ = false;
  bool warnedTemplate_ = false;
};

}  // namespace iron
