/*
 * Flies a drone by pushing a rigid body along its own up and steering its attitude. Awake collects
 * the body, rotors and sparks; FixedUpdate turns the stored input into a target height and yaw,
 * then into thrust and angular velocity. It leaves the lift share behind, from which Update sets
 * the rotor speed. OnEnable only clears a flag, and the next physics step adopts the pose the
 * drone has by then.
 */
#include "platform/packages/DroneController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr float kDefaultMass = 1.5f;
constexpr float kDefaultDrag = 0.6f;
// How far down it looks for the ground it must stay above.
constexpr float kGroundProbe = 200;
// Thrust never pulls down and never lifts more than this many times its weight.
constexpr float kMaxLift = 3;
// Share of the turn the drone banks into it.
constexpr float kBankShare = 0.3f;
constexpr int kSparks = 14;

// Searches the whole subtree, including below a match, so rotors may sit at any depth.
void CollectRotors(Transform& root, const std::string& prefix, std::vector<Transform*>& out) {
  for (Transform* child : root.Children()) {
    if (child->gameObject()->name.starts_with(prefix)) out.push_back(child);
    CollectRotors(*child, prefix, out);
  }
}

}  // namespace

void DroneController::Awake() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (rb == nullptr) {
    rb = gameObject()->AddComponent<Rigidbody>();
    rb->SetMass(kDefaultMass);
    rb->SetDrag(kDefaultDrag);
    rb->SetAngularDrag(2);
  }
  body_ = rb;
  std::vector<Transform*> found;
  if (!rotorPrefix.empty()) CollectRotors(*transform(), rotorPrefix, found);
  // The rest rotation is kept because Update rebuilds each rotor's pose from it instead of adding
  // turns to the last pose.
  for (Transform* t : found) rotors_.push_back({t, t->LocalRotation()});
  if (Transform* s = transform()->Find("Sparks")) sparks_ = s->gameObject()->GetComponent<ParticleSystem>();
}

void DroneController::OnEnable() {
  placed_ = false;
  forward_ = turn_ = climb_ = 0;
}

// One bad value refuses all three; the warning is logged once until a good input arrives.
void DroneController::Move(float forward, float turn, float climb) {
  if (!std::isfinite(forward) || !std::isfinite(turn) || !std::isfinite(climb)) {
    if (!refused_) {
      Debug::LogWarning("DroneController on '" + gameObject()->name + "': input forward " +
                        Text(forward) + ", turn " + Text(turn) + ", climb " + Text(climb) +
                        " refused, keeping forward " + Text(forward_) + ", turn " + Text(turn_) +
                        ", climb " + Text(climb_));
    }
    refused_ = true;
    return;
  }
  refused_ = false;
  forward_ = std::clamp(forward, -1.0f, 1.0f);
  turn_ = std::clamp(turn, -1.0f, 1.0f);
  climb_ = std::clamp(climb, -1.0f, 1.0f);
}

// Jump and Sprint held together cancel out to 0.
void DroneController::ReadInput() {
  const float climb = (TouchInput::GetButton("Jump") ? 1.0f : 0.0f) -
                      (TouchInput::GetButton("Sprint") ? 1.0f : 0.0f);
  Move(TouchInput::GetAxis("Vertical"), TouchInput::GetAxis("Horizontal"), climb);
}

void DroneController::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr) return;
  const Vector3 position = transform()->Position();
  if (!placed_) {
    // Shown again after a hide, it hovers where it was put.
    placed_ = true;
    targetHeight_ = position.y;
    yaw_ = transform()->EulerAngles().y;
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
  if (canControl) ReadInput();
  const float dt = Time::FixedDeltaTime();

  // Stays at minus infinity when no ground is found within the probe, leaving only maxHeight to
  // bound the target.
  float floor = -Mathf::Infinity;
  RaycastHit ground;
  if (Physics::Raycast(position, Vector3::down(), ground, kGroundProbe,
                       Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    floor = ground.point.y + minHeight;
  }
  targetHeight_ = std::min(targetHeight_ + climb_ * climbSpeed * dt, maxHeight);
  // Applied after the ceiling, so over ground higher than maxHeight the floor wins.
  targetHeight_ = std::max(targetHeight_, floor);

  const float g = std::fabs(Physics::gravity().y);
  const Vector3 velocity = rb->Velocity();
  // A spring and damper around hover: at rest on the target it gives exactly g, and 1 m below it
  // 9.81 + 6 = 15.81 m/s², a lift of about 1.6.
  float accel = g + heightStiffness * (targetHeight_ - position.y) - heightDamping * velocity.y;
  accel = std::clamp(accel, 0.0f, kMaxLift * std::max(g, 1.0f));
  // Dividing by up.y restores the vertical share lost to tilt, about 10% more thrust at 25
  // degrees. The 0.5 limit caps this at double, reached at 60 degrees, and avoids a zero or
  // negative divisor when tipped over.
  const Vector3 up = transform()->Up();
  // Tilted, it lifts harder so it keeps its height while the tilt pushes it along.
  const float thrust = rb->Mass() * accel / std::max(up.y, 0.5f);
  rb->AddForce(up * thrust);
  lift_ = g > 0 ? accel / g : 1.0f;

  yaw_ = Mathf::Repeat(yaw_ + turn_ * turnRate * dt, 360);
  const Quaternion wanted =
      Quaternion::Euler(forward_ * maxTilt, yaw_, -turn_ * maxTilt * kBankShare);
  // The rotation still missing, in world axes because the inverse is multiplied on the right.
  Quaternion error = (wanted * Quaternion::Inverse(transform()->Rotation())).Normalized();
  // A quaternion and its negative are the same rotation; making w positive picks the turn of at
  // most 180 degrees.
  if (error.w < 0) error = {-error.x, -error.y, -error.z, -error.w};
  const float half = std::acos(std::clamp(error.w, -1.0f, 1.0f));
  const float s = std::sin(half);
  // With almost no error left, sin(half) nears zero and the division would blow up, so no turn is
  // asked for.
  const Vector3 axis = s > 1e-5f ? Vector3{error.x, error.y, error.z} / s : Vector3::zero();
  // Replaces any spin from a knock. Being 10 degrees off asks for 0.175 * 8, about 1.4 rad/s,
  // which shrinks as the error does.
  rb->SetAngularVelocity(axis * (2 * half * attitudeResponse));
}

void DroneController::Update() {
  // Rotors run at half speed with no lift, full at hover and double at the greatest lift of 3.
  rotorAngle_ = Mathf::Repeat(rotorAngle_ + rotorSpeed * (0.5f + 0.5f * lift_) * Time::DeltaTime(), 360);
  for (const Rotor& rotor : rotors_) {
    if (Transform* t = rotor.transform.get()) {
      t->SetLocalRotation(Quaternion::AngleAxis(rotorAngle_, Vector3::up()) * rotor.rest);
    }
  }
}

void DroneController::OnCollisionEnter(Collision& collision) {
  ParticleSystem* sparks = sparks_.get();
  if (sparks == nullptr || collision.impulse.Magnitude() < sparkImpulse) return;
  if (!collision.contacts.empty()) sparks->transform()->SetPosition(collision.contacts.front().point);
  sparks->Emit(kSparks);
}

}  // namespace iron
