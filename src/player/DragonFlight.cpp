/*
 * Each physics step turns stick, keys and look input into a wanted velocity and moves the body's
 * own velocity towards it, so an outside push fades out over several steps. The heading lives in
 * yaw_ and goes to the body, while bank and pitch go only to the model. Climb settles the vertical
 * input, the automatic takeoff included, and its answer feeds both the velocity and the lean.
 * Start has to take yaw_ from the scene first, or the dragon would swing round to 0 degrees.
 */
#include "player/DragonFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr float kBankDegrees = 28;
constexpr float kPitchDegrees = 14;
constexpr float kLeanRate = 4;  // per second
constexpr float kTakeoffEase = 4;  // metres
constexpr float kSettled = 0.2f;    // metres short of the height that count as there

// yaw_ builds on its own last value, so a single NaN from an axis would spoil every later heading;
// it counts as 0 instead.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

void DragonFlight::Start() { yaw_ = transform()->EulerAngles().y; }

Rigidbody* DragonFlight::Body() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (body == nullptr && !warned_) {
    warned_ = true;
    Debug::LogWarning("DragonFlight on '" + gameObject()->name + "' has no Rigidbody to fly");
  }
  return body;
}

void DragonFlight::FixedUpdate() {
  Rigidbody* body = Body();
  if (body == nullptr || body->IsKinematic()) return;
  const float dt = Time::FixedDeltaTime();
  const float turn = Mathf::Clamp(Finite(TouchInput::GetAxis("Joystick Move X")), -1.0f, 1.0f);
  const float forward = Mathf::Clamp(Finite(TouchInput::GetAxis("Joystick Move Y")), -1.0f, 1.0f);
  const float look = Finite(TouchInput::GetAxis("Mouse X"));
  float climb = Climb();

  // At full stick a 0.02 s step turns 100 * 0.02 = 2 degrees. Look input is not scaled by dt,
  // since lookTurn is degrees per unit moved.
  yaw_ = Mathf::Repeat(yaw_ + (turn * turnSpeed * dt) + look * lookTurn, 360);
  const Quaternion heading = Quaternion::Euler(0, yaw_, 0);
  const float pace = TouchInput::GetButton("Sprint") ? sprintSpeed : speed;
  if (transform()->Position().y >= ceiling) climb = std::min(climb, 0.0f);
  const Vector3 wanted = heading * Vector3::forward() * (forward * pace) + Vector3::up() * (climb * climbSpeed);
  Vector3 velocity = Vector3::MoveTowards(body->Velocity(), wanted, acceleration * dt);
  // Capping climb is not enough: MoveTowards sheds only 14 * 0.02 = 0.28 m/s a step, so leftover
  // upward speed would carry the body past the ceiling.
  if (transform()->Position().y >= ceiling) velocity.y = std::min(velocity.y, 0.0f);
  body->SetVelocity(velocity);
  body->SetAngularVelocity(Vector3::zero());
  body->MoveRotation(heading);
  Lean(turn, climb, dt);
  if (Animator* animator = anim.get()) {
    animator->SetFloat("Forward", Mathf::Clamp01(velocity.Magnitude() / sprintSpeed));
  }
}

float DragonFlight::Climb() {
  const bool dive = TouchInput::GetKey(KeyCode::C);
  const float asked = (TouchInput::GetButton("Jump") ? 1.0f : 0.0f) - (dive ? 1.0f : 0.0f);
  if (!takingOff_) return asked;
  const float height = transform()->Position().y;
  if (!takeoffSet_) {
    takeoffTo_ = height + takeoffHeight;
    takeoffSet_ = true;
  }
  // Once false this stays false, so diving, pressing "Jump" or coming within 0.2 m ends the
  // takeoff for good. Bound for 6 m, the climb is full up to 2 m and 1 / 4 = 0.25 at 5 m.
  takingOff_ = !dive && asked <= 0 && height < takeoffTo_ - kSettled;
  // Easing in over the last few metres, so it settles at its height instead of overshooting.
  return takingOff_ ? Mathf::Clamp01((takeoffTo_ - height) / kTakeoffEase) : asked;
}

void DragonFlight::Lean(float turn, float climb, float dt) {
  Transform* leaning = model.get();
  if (leaning == nullptr) return;
  const float t = Mathf::Clamp01(kLeanRate * dt);
  bank_ = Mathf::Lerp(bank_, -turn * kBankDegrees, t);
  pitch_ = Mathf::Lerp(pitch_, -climb * kPitchDegrees, t);
  leaning->SetLocalRotation(Quaternion::Euler(pitch_, 0, bank_));
}

void DragonFlight::WingBeat() {
  Rigidbody* body = Body();
  if (body == nullptr || body->IsKinematic()) return;
  if (transform()->Position().y >= ceiling) return;
  // Added on top of the current velocity; the following steps draw it back towards the wanted one
  // at `acceleration`.
  body->SetVelocity(body->Velocity() + Vector3::up() * wingBeatLift);
}

const MethodTable& DragonFlight::Methods() const {
  static const MethodTable table{{Method<&DragonFlight::WingBeat>("WingBeat")}, &Script::Methods()};
  return table;
}

}  // namespace iron
