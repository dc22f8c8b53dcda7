// CarCameraRig: a chase camera for a car. It sits behind and above the car, swings round
// after the way the car travels (not the way it points, so a slide shows), looks a little
// ahead of it by its speed, and eases after it so bumps do not shake the view. Put it on the
// camera's object (or on a rig that carries the camera).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class CarCameraRig : public Script {
 public:
  Ref<Transform> car;
  float distance = 7;
  float height = 2.6f;
  float lookHeight = 1.0f;
  // Seconds of the car's motion the camera looks ahead, at most `maxLookAhead` metres.
  float lookAheadTime = 0.3f;
  float maxLookAhead = 8;
  float followTime = 0.1f;  // seconds the position takes to catch up
  float turnSpeed = 3;      // how quickly it swings round behind the car

  CarCameraRig() = default;
  CarCameraRig(const CarCameraRig& other) = default;

  // Straight to its place behind the car (after the car was put somewhere new).
  void Snap();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Vector3 CarVelocity(const Transform& target, float dt);
  void Place(const Transform& target, Vector3 velocity, float dt, bool snap);

  Vector3 heading_ = Vector3::forward();
  Vector3 follow_;
  Vector3 lastCarPosition_;
  bool placed_ = false;
  bool warned_ = false;
};

}  // namespace iron
