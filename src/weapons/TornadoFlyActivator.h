// TornadoFlyActivator: the flight of something a tornado has caught. Once told to, it circles
// a point above the tornado and rises; high enough up it is gone (a traffic car is switched
// off for reuse, anything else destroyed) before the tornado could pay for it.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;
class Rigidbody;
class ShootingBehaviour;
class Tornado;

class TornadoFlyActivator : public Script {
 public:
  static constexpr float kVanishHeight = 50;

  // Its look in the air; none means the object itself.
  Ref<GameObject> flyingObj;
  bool activated = false;
  bool rotating = false;
  float rotateSpeed = 200;
  float movingUpSpeed = 10;
  Vector3 roteteAroundPoint;
  Ref<ShootingBehaviour> SB;
  Ref<Tornado> tornado;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void RotateObject(Vector3 rotateAroundPoint);
  // Switches to the airborne look, once.
  void Activate();

 private:
  GameObject* Look() const;
  float Mass() const;
  void Vanish();

  Ref<Rigidbody> body_;
};

}  // namespace iron
