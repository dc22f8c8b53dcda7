// CarController: a drivable car on a Bullet raycast vehicle (see WheeledVehicle). The car's
// rigid body (added with 1200 kg when missing) and its colliders make the body; the wheels are the objects named
// "Wheel_FL", "Wheel_FR", "Wheel_RL" and "Wheel_RR" below it, posed every frame from their
// physics wheels, so another component can read their turn. An engine with a torque curve
// drives the rear wheels through a simple automatic gearbox; the front wheels steer, less the
// faster the car goes; an anti-roll bar on each axle keeps it flat in corners. While
// `canControl` is set the car reads the touch inputs "Horizontal" (steer), "Vertical" (throttle,
// and brake then reverse) and "Brake" (handbrake); otherwise Move() drives it (traffic, bots).
// Skid marks are laid behind sliding wheels while CarSettings::useSkidMarks is set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/packages/WheeledVehicle.h"

namespace iron {

class Material;
class Rigidbody;
class TrailRenderer;

class CarController : public WheeledVehicle {
 public:
  std::vector<std::string> wheelNames = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};

  // Engine: torque in newton metres by engine speed in revolutions per minute.
  std::vector<Vector2> torqueCurve = {{800, 180}, {2500, 260}, {4200, 310}, {5600, 290},
                                      {6800, 220}};
  float idleRpm = 800;
  float maxRpm = 6800;
  float shiftUpRpm = 6000;
  float shiftDownRpm = 2800;
  std::vector<float> gearRatios = {3.4f, 2.2f, 1.55f, 1.15f, 0.9f};
  float reverseRatio = 3.3f;
  float finalDrive = 3.6f;
  float drivetrainEfficiency = 0.85f;
  float maxSpeedKmh = 160;
  float maxReverseKmh = 30;

  // Newtons over the four wheels; the handbrake holds the rear pair.
  float brakeForce = 11000;
  float handbrakeForce = 8000;
  // Grip of the rear tyres while the handbrake is on, as a share of their usual grip.
  float handbrakeGrip = 0.45f;
  // Newtons that slow a car rolling without throttle.
  float rollingResistance = 600;

  // Degrees the front wheels turn at a standstill and at `steerFadeKmh` and beyond.
  float maxSteerAngle = 34;
  float highSpeedSteerAngle = 7;
  float steerFadeKmh = 120;
  float steerSpeed = 160;  // degrees per second

  // Newtons per metre of difference between the springs of an axle.
  float antiRoll = 18000;

  // A wheel sliding more than this share of its grip leaves a mark.
  float skidThreshold = 0.55f;

  CarController() : WheeledVehicle(1200) {}
  // A copy has the configuration; it builds its own vehicle when it runs.
  CarController(const CarController& other) = default;

  // Steering -1..1 (right positive), accel -1..1 (below zero: brake, then reverse), handbrake.
  // A value that is not a number is refused with a log line, and the last good input stays.
  void Move(float steering, float accel, bool handbrake);

  // 1 and up forward, -1 reverse.
  int Gear() const { return gear_ < 0 ? -1 : gear_ + 1; }
  float EngineRpm() const { return rpm_; }
  bool WheelSkidding(int index) const;

 protected:
  std::vector<VehicleChassis::Wheel> FindWheels() override;
  void ReadInput() override;
  void Drive(float dt) override;
  void Stop() override;
  void AfterPose() override;
  void OnHidden() override;

 private:
  struct Input {
    float steering = 0;
    float accel = 0;
    bool handbrake = false;
  };
  // The skid-mark trails, made when first needed; a copy makes its own.
  struct Skids {
    std::vector<Ref<TrailRenderer>> trails;
    std::shared_ptr<Material> material;
    Skids() = default;
    Skids(const Skids&) {}
    Skids& operator=(const Skids&) { return *this; }
  };

  void ShiftGears(float wheelRpm);
  float Torque(float rpm) const;
  float DrivenRadius() const;
  void ApplyAntiRoll();
  TrailRenderer* SkidMark(int wheel);
  void StopSkidMarks(bool clear);

  Skids skids_;
  Input input_;
  int gear_ = 0;
  float rpm_ = 0;
  float steerAngle_ = 0;
  float shiftTimer_ = 0;
};

}  // namespace iron
