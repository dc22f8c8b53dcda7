// DroneController: a hovering drone on a rigid body (added with 1.5 kg when missing). Its
// thrust holds it at a height it climbs and sinks from; it moves by tilting, so the thrust
// pushes it along, turns about its own up, and spins its rotors (the children whose names
// start with "Rotor") faster the harder they lift. A knock plays its "Sparks" particle child
// where it hit. While `canControl` is set it reads "Vertical" (tilt forward and back),
// "Horizontal" (turn), "Jump" (climb) and "Sprint" (sink).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class ParticleSystem;
class Rigidbody;

class DroneController : public Script {
 public:
  bool canControl = true;
  float maxTilt = 25;      // degrees
  float turnRate = 90;     // degrees per second
  float climbSpeed = 4;    // metres per second
  float minHeight = 0.5f;  // above where it took off; it never flies into the ground on its own
  float maxHeight = 120;
  // How firmly it holds its height and its attitude.
  float heightStiffness = 6;
  float heightDamping = 4;
  float attitudeResponse = 8;
  std::string rotorPrefix = "Rotor";
  float rotorSpeed = 2400;  // degrees per second at hover
  float sparkImpulse = 2;   // newton seconds a knock needs to throw sparks

  DroneController() = default;
  DroneController(const DroneController& other) = default;

  // Forward tilt -1..1, turn -1..1 (right positive), climb -1..1. Not-a-number input is
  // refused with a log line and the last good input stays.
  void Move(float forward, float turn, float climb);
  float TargetHeight() const { return targetHeight_; }
  // Share of hover thrust the rotors give now.
  float Lift() const { return lift_; }

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  void ReadInput();

  struct Rotor {
    Ref<Transform> transform;
    Quaternion rest;
  };

  Ref<Rigidbody> body_;
  std::vector<Rotor> rotors_;
  Ref<ParticleSystem> sparks_;
  float forward_ = 0, turn_ = 0, climb_ = 0;
  float yaw_ = 0;
  float targetHeight_ = 0;
  float lift_ = 1;
  float rotorAngle_ = 0;
  bool refused_ = false;
  bool placed_ = false;
};

}  // namespace iron
