/*
 * Turns stick input into wheel forces, a hull spin and a turret angle. Move stores the clamped
 * input, Drive shares the throttle or the brakes out evenly over the wheels, and AfterWheels
 * writes the spin straight to the body, because the wheels never steer. The turret is turned
 * separately in Update, as a yaw on top of the rest rotation taken in Awake.
 */
#include "platform/packages/TankController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/Rigidbody.h"

namespace iron {

namespace {

// Radians per second squared the hull's spin gains or loses on the tracks.
constexpr float kTurnAcceleration = 4;

}  // namespace

void TankController::Awake() {
  WheeledVehicle::Awake();
  if (!turret) {
    if (Transform* found = transform()->Find("Turret")) turret = found;
  }
  if (const Transform* t = turret.get()) turretRest_ = t->LocalRotation();
}

std::vector<VehicleChassis::Wheel> TankController::FindWheels() {
  return VehicleChassis::FindWheels(*transform(), {}, wheelPrefix, Who());
}

void TankController::Stop() {
  turn_ = throttle_ = spinRate_ = 0;
  brake_ = false;
}

void TankController::Move(float turn, float throttle, bool brake) {
  if (!AcceptInput({{"turn", turn}, {"throttle", throttle}},
                   {{"turn", turn_}, {"throttle", throttle_}})) {
    return;
  }
  turn_ = std::clamp(turn, -1.0f, 1.0f);
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  brake_ = brake;
}

void TankController::ReadInput() {
  Move(TouchInput::GetAxis("Horizontal"), TouchInput::GetAxis("Vertical"),
       TouchInput::GetButton("Brake"));
}

void TankController::Drive(float dt) {
  VehicleChassis& chassis = Chassis();
  const int wheels = std::max(chassis.WheelCount(), 1);
  // The cap holds only while throttle and motion point the same way, so throttle against the
  // motion still gets full force above it.
  const bool limited = SpeedKmh() >= maxSpeedKmh && throttle_ * ForwardSpeed() > 0;
  const float push = limited ? 0.0f : throttle_ * trackForce / static_cast<float>(wheels);
  const bool idle = throttle_ == 0 && turn_ == 0;
  for (int i = 0; i < chassis.WheelCount(); ++i) {
    btWheelInfo& w = chassis.WheelInfo(i);
    w.m_steering = 0;
    w.m_engineForce = brake_ ? 0.0f : push;
    // Standing still, the tracks hold it; otherwise they only roll.
    const float held = brake_ ? brakeForce : (idle ? brakeForce * 0.5f : 0.0f);
    // Bullet reads m_brake as an impulse limit, not a force, hence the dt: 120000 N over 10 wheels
    // for 0.02 s gives 240 each.
    w.m_brake = w.m_engineForce != 0 ? 0.0f : held / static_cast<float>(wheels) * dt;
  }
}

// Tracks driven against each other swing the hull round its middle. The side grip of a row of
// road wheels fights any turn, so the spin is set after the wheels have pushed.
void TankController::AfterWheels(float dt) {
  btRigidBody* body = Chassis().Body();
  if (body == nullptr) return;
  const float wanted = brake_ ? 0.0f : turn_ * turnRate * Mathf::Deg2Rad;
  // With no turn asked for and none left over, the spin is left to the physics, so a collision can
  // still swing the hull.
  if (wanted == 0 && spinRate_ == 0) return;
  // From rest to 45 degrees per second (0.785 radians) takes about 0.2 s at this rate.
  spinRate_ = Mathf::MoveTowards(spinRate_, wanted, kTurnAcceleration * dt);
  const btVector3 up = body->getCenterOfMassTransform().getBasis().getColumn(1);
  const btVector3 spin = body->getAngularVelocity();
  // Replaces only the spin about the hull's own up axis; pitching and rolling stay as the physics
  // left them.
  body->setAngularVelocity(spin + up * (spinRate_ - spin.dot(up)));
}

void TankController::Update() { AimTurret(Time::DeltaTime()); }

void TankController::AimTurret(float dt) {
  Transform* t = turret.get();
  if (t == nullptr) return;
  float wanted = turretYaw_;
  if (const Transform* target = aimTarget.get()) {
    const Vector3 local = transform()->InverseTransformDirection(target->Position() - t->Position());
    // A target straight above or below the turret gives no heading, so the yaw holds.
    if (local.x != 0 || local.z != 0) wanted = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  } else if (canControl) {
    const float turnBy = TouchInput::GetAxis("Mouse X") * turretSensitivity;
    if (std::isfinite(turnBy)) wanted = turretYaw_ + turnBy;
  }
  turretYaw_ = Mathf::MoveTowardsAngle(turretYaw_, wanted, turretSpeed * dt);
  // Keeps the yaw from -180 up to 180: 190 becomes -170.
  turretYaw_ = Mathf::Repeat(turretYaw_ + 180, 360) - 180;
  t->SetLocalRotation(Quaternion::AngleAxis(turretYaw_, Vector3::up()) * turretRest_);
}

}  // namespace iron
