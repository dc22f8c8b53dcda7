// TankController: a tracked vehicle on the same raycast-vehicle physics as a car (see
// WheeledVehicle). Its road wheels are the objects below it whose names start with "Wheel";
// those left of its middle drive the left track, the others the right. It turns on the spot
// by driving the tracks against each other, and its turret (a child named "Turret", or the
// one given) swings round after `aimTarget` when set, else after the touch input "Mouse X".
// While `canControl` is set it reads "Horizontal" (turn), "Vertical" (throttle) and "Brake".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/packages/WheeledVehicle.h"

namespace iron {

class TankController : public WheeledVehicle {
 public:
  std::string wheelPrefix = "Wheel";
  // Newtons over all road wheels at full throttle, and the brakes.
  float trackForce = 90000;
  float brakeForce = 120000;
  float maxSpeedKmh = 45;
  // Degrees per second it turns on the spot with the stick hard over.
  float turnRate = 45;
  Ref<Transform> turret;
  Ref<Transform> aimTarget;
  float turretSpeed = 50;        // degrees per second
  float turretSensitivity = 0.3f;  // degrees per unit of "Mouse X"

  TankController() : WheeledVehicle(30000) {}
  TankController(const TankController& other) = default;

  // Turn -1..1 (right positive), throttle -1..1, brake. Not-a-number input is refused with a
  // log line and the last good input stays.
  void Move(float turn, float throttle, bool brake);
  // Degrees the turret is turned from straight ahead (positive to the right).
  float TurretYaw() const { return turretYaw_; }

  void Awake() override;
  void Update() override;

 protected:
  std::vector<VehicleChassis::Wheel> FindWheels() override;
  void ReadInput() override;
  void Drive(float dt) override;
  void Stop() override;
  void AfterWheels(float dt) override;

 private:
  void AimTurret(float dt);

  float turn_ = 0;
  float throttle_ = 0;
  bool brake_ = false;
  float spinRate_ = 0;  // radians per second the tracks swing the hull round
  float turretYaw_ = 0;
  Quaternion turretRest_;
};

}  // namespace iron
