// WheeledVehicle: what the car and the tank share. The vehicle's rigid body (added with
// `defaultMass` when missing) and its colliders make the body; a VehicleChassis hangs the
// wheels under it and is stepped in the fixed step; each frame the wheel objects are posed
// from their physics wheels. Teleporting the vehicle, or showing it again after a hide, starts
// it at rest. While `canControl` is set a vehicle reads its touch inputs; otherwise its own
// Move() drives it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/packages/VehicleChassis.h"

namespace iron {

class Rigidbody;

class WheeledVehicle : public Script {
 public:
  bool canControl = true;
  VehicleChassis::Suspension suspension;

  // Speed in km/h, whichever way it goes; forward speed in m/s, negative backwards.
  float SpeedKmh() const;
  float ForwardSpeed() const;
  int WheelCount() const;
  bool WheelGrounded(int index) const;
  Ref<Transform> WheelObject(int index) const;

  // Puts the vehicle there at rest: no motion, springs at rest, nothing carried over from
  // where it was.
  void Teleport(Vector3 position, Quaternion rotation);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 protected:
  explicit WheeledVehicle(float defaultMass) : defaultMass_(defaultMass) {}
  WheeledVehicle(const WheeledVehicle& other) = default;

  // The wheels, found when the vehicle wakes.
  virtual std::vector<VehicleChassis::Wheel> FindWheels() = 0;
  // The touch inputs into the vehicle's Move().
  virtual void ReadInput() = 0;
  // Sets the forces, brakes and steering of the wheels for one step.
  virtual void Drive(float dt) = 0;
  // Forgets what was driving it (inputs, gear) when it is put somewhere at rest.
  virtual void Stop() = 0;
  // After the wheels have pushed the body, before the world steps.
  virtual void AfterWheels(float /*dt*/) {}
  // After the wheels are posed each frame.
  virtual void AfterPose() {}
  virtual void OnHidden() {}

  // True when every value is a number; otherwise logs once (until good input comes back),
  // naming the vehicle, what was given and what it keeps.
  using NamedValues = std::initializer_list<std::pair<const char*, float>>;
  bool AcceptInput(NamedValues given, NamedValues kept);

  VehicleChassis& Chassis() { return *run_.chassis; }
  const VehicleChassis* ChassisIfAttached() const;
  Rigidbody* Body() const;
  const std::vector<VehicleChassis::Wheel>& Wheels() const { return run_.wheels; }
  std::string Who() const;

 private:
  // What the running vehicle holds; a copy starts without it.
  struct Runtime {
    std::unique_ptr<VehicleChassis> chassis;
    std::vector<VehicleChassis::Wheel> wheels;
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };

  bool Ready();

  Runtime run_;
  Ref<Rigidbody> body_;
  float defaultMass_;
  bool refusedInput_ = false;
  bool atRestPending_ = true;
};

}  // namespace iron
