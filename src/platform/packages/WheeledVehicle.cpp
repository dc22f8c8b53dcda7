/*
 * Runs the life cycle that derived vehicles plug into: waking finds the body and wheels, and each
 * fixed step makes sure the chassis is attached, reads input, lets Drive() set the wheels, steps
 * the chassis and calls AfterWheels(). The chassis is created on the first fixed step that has a
 * body and wheels, detached on hiding and attached again later. Because a reset has to wait for an
 * attached chassis, atRestPending_ carries the request from OnEnable() or Teleport() to the next
 * successful Ready().
 */
#include "platform/packages/WheeledVehicle.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

std::string WheeledVehicle::Who() const {
  return std::string(type().name) + " on '" + gameObject()->name + "'";
}

Rigidbody* WheeledVehicle::Body() const { return body_.get(); }

const VehicleChassis* WheeledVehicle::ChassisIfAttached() const {
  return run_.chassis && run_.chassis->Attached() ? run_.chassis.get() : nullptr;
}

void WheeledVehicle::Awake() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  // The default mass is set only on a body added here; one already on the object keeps its own.
  if (rb == nullptr) {
    rb = gameObject()->AddComponent<Rigidbody>();
    rb->SetMass(defaultMass_);
  }
  body_ = rb;
  bool solid = false;
  for (const Collider* c : GetComponentsInChildren<Collider>(true)) solid |= !c->IsTrigger();
  if (!solid) Debug::LogWarning(Who() + ": no solid collider, it will pass through walls");
  run_.wheels = FindWheels();
  if (run_.wheels.empty()) Debug::LogWarning(Who() + ": no wheels, it stands where it is");
}

void WheeledVehicle::OnEnable() {
  // Shown again after a hide (a form change): it starts where it is put, at rest.
  atRestPending_ = true;
  Stop();
}

void WheeledVehicle::OnDisable() {
  // Detached but not destroyed, so Ready() can attach the same chassis object again.
  if (run_.chassis) run_.chassis->Detach();
  OnHidden();
}

bool WheeledVehicle::Ready() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr || run_.wheels.empty()) return false;
  if (!run_.chassis) run_.chassis = std::make_unique<VehicleChassis>();
  // Runs on every fixed step, not just the first. On failure the step is skipped and a pending
  // reset stays pending.
  if (!run_.chassis->Attach(*rb, run_.wheels, suspension)) return false;
  if (atRestPending_) {
    run_.chassis->Reset();
    atRestPending_ = false;
  }
  return true;
}

// The lists live on the caller's stack, so a steady frame allocates nothing here.
bool WheeledVehicle::AcceptInput(NamedValues given, NamedValues kept) {
  bool finite = true;
  for (const auto& [name, value] : given) finite = finite && std::isfinite(value);
  if (finite) {
    refusedInput_ = false;
    return true;
  }
  if (!refusedInput_) {
    std::string line = Who() + ": input";
    for (const auto& [name, value] : given) line += std::string(" ") + name + " " + Text(value) + ",";
    // Turns the last comma into a space, so "a nan, b 1," reads on as "a nan, b 1 refused,
    // keeping". The given list cannot be empty here, because an empty one counts as finite.
    line.back() = ' ';
    line += "refused, keeping";
    for (const auto& [name, value] : kept) line += std::string(" ") + name + " " + Text(value) + ",";
    line.pop_back();
    Debug::LogWarning(line);
  }
  refusedInput_ = true;
  return false;
}

void WheeledVehicle::FixedUpdate() {
  if (!Ready()) return;
  if (canControl) ReadInput();
  const float dt = Time::FixedDeltaTime();
  // Drive() comes before the chassis step, so the forces, brakes and steering it sets count in
  // this step and not the next.
  Drive(dt);
  run_.chassis->Step(dt);
  AfterWheels(dt);
}

void WheeledVehicle::LateUpdate() {
  if (ChassisIfAttached() == nullptr) return;
  run_.chassis->PoseWheels();
  AfterPose();
}

float WheeledVehicle::SpeedKmh() const { return std::fabs(ForwardSpeed()) * 3.6f; }

float WheeledVehicle::ForwardSpeed() const {
  if (const VehicleChassis* chassis = ChassisIfAttached()) return chassis->ForwardSpeed();
  // Without an attached chassis the speed is the body's velocity projected on the facing
  // direction, so sliding sideways counts for nothing.
  const Rigidbody* rb = body_.get();
  return rb != nullptr ? Vector3::Dot(rb->Velocity(), transform()->Forward()) : 0.0f;
}

int WheeledVehicle::WheelCount() const { return static_cast<int>(run_.wheels.size()); }

bool WheeledVehicle::WheelGrounded(int index) const {
  const VehicleChassis* chassis = ChassisIfAttached();
  if (chassis == nullptr || index < 0 || index >= chassis->WheelCount()) return false;
  return chassis->Grounded(index);
}

Ref<Transform> WheeledVehicle::WheelObject(int index) const {
  if (index < 0 || index >= static_cast<int>(run_.wheels.size())) return {};
  return run_.wheels[static_cast<std::size_t>(index)].visual;
}

void WheeledVehicle::Teleport(Vector3 position, Quaternion rotation) {
  // Checked before anything is touched, so a refused teleport leaves the vehicle moving as it was.
  if (!position.IsFinite() || !rotation.IsFinite()) {
    Debug::LogWarning(Who() + ": teleport to " + Text(position) + " refused, staying at " +
                      Text(transform()->Position()));
    return;
  }
  rotation = rotation.Normalized();
  transform()->SetPositionAndRotation(position, rotation);
  Stop();
  if (Rigidbody* rb = body_.get()) {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
  VehicleChassis* chassis = run_.chassis.get();
  // There is no attached chassis to reset yet; Ready() does it after attaching.
  if (chassis == nullptr || !chassis->Attached()) {
    atRestPending_ = true;
    return;
  }
  chassis->MoveTo(position, rotation);
  chassis->Reset();
}

}  // namespace iron
