// Projectile: a shot that flies and hits. On every fixed step it sweeps a ball along the way it
// will go in that step before it goes there, so a bullet at 1,000 m/s (20 m a step) still hits
// a thin wall or a target in between. On a hit it stops at the hit point, sends "RecieveDamage"
// (the damage as a float) up from what it hit when that is on `targetMask`, calls
// OnProjectileHit, leaves its impact effect and goes: back to its pool when one handed it out,
// else destroyed. Triggers and the shooter's own colliders never stop it.
//
// It moves with its Rigidbody when it has a dynamic one (the sweep reads the body's velocity),
// else it moves its own transform, with gravity when `useGravity` is set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/packages/Pack.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace iron {

class Rigidbody;

class Projectile : public Script {
 public:
  // Layers whose objects are sent the damage; anything solid on `hitMask` stops the shot.
  std::int32_t targetMask = Physics::AllLayers;
  std::int32_t hitMask = Physics::DefaultRaycastLayers;
  int damage = 0;
  // Who fired it: its colliders never stop the shot.
  Ref<GameObject> owner;
  // Effect left at the hit point, turned to face out of the surface; taken from the object
  // pool `impactPool` when that is named, and removed after `impactLifetime` seconds.
  Ref<GameObject> impact;
  std::string impactPool;
  float impactLifetime = 3;
  // Seconds of flight after which a shot that hit nothing goes.
  float lifetime = 5;
  // Radius of the swept ball.
  float radius = 0.1f;
  // How far from the surface it stops, along the surface normal.
  float hitOffset = 0.05f;
  // For a shot without a body: falls under gravity.
  bool useGravity = false;
  // Raised after the damage is sent, before the shot goes.
  Event<const RaycastHit&> onHit;

  // Starts the flight: velocity (world space) and, optionally, who fired it.
  void Launch(Vector3 velocity, Ref<GameObject> shooter = {});
  Vector3 Velocity() const;
  bool HasHit() const { return hit_; }
  Pack GetPack() const { return {damage, owner}; }

  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  // A class that extends the projectile reacts to its hit here.
  virtual void OnProjectileHit(const RaycastHit& /*hit*/) {}

 private:
  Rigidbody* MovingBody() const;
  void Fly(Vector3 to, Vector3 direction);
  void Hit(const RaycastHit& hit);
  void LeaveImpact(const RaycastHit& hit) const;
  void Remove();

  Vector3 velocity_;
  Vector3 facing_;
  float age_ = 0;
  bool hit_ = false;
  bool warned_ = false;
};

}  // namespace iron
