/*
 * Keeps a camera behind and above a car. Each LateUpdate measures the car's velocity, turns a
 * smoothed level heading towards its motion or its nose, and eases the camera to the point that
 * heading gives. Clearing placed_ makes the next update jump there instead.
 */
#include "platform/packages/CarCameraRig.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Below this speed (m/s), or when backing up, the camera swings behind the car's nose.
constexpr float kFollowMotionSpeed = 3;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z).Normalized(); }

}  // namespace

void CarCameraRig::OnEnable() { placed_ = false; }

void CarCameraRig::Snap() { placed_ = false; }

// Without a Rigidbody, velocity comes from the change in position. That is skipped until the
// camera has been placed, since lastCarPosition_ may be stale.
Vector3 CarCameraRig::CarVelocity(const Transform& target, float dt) {
  const Vector3 position = target.Position();
  Vector3 velocity;
  if (const Rigidbody* rb = target.gameObject()->GetComponent<Rigidbody>()) {
    velocity = rb->Velocity();
  } else if (placed_ && dt > 0) {
    velocity = (position - lastCarPosition_) / dt;
  }
  lastCarPosition_ = position;
  return velocity.IsFinite() ? velocity : Vector3::zero();
}

void CarCameraRig::LateUpdate() {
  const Transform* target = car.get();
  if (target == nullptr) {
    if (!warned_) Debug::LogWarning("CarCameraRig on '" + gameObject()->name + "': no car to follow");
    warned_ = true;
    return;
  }
  warned_ = false;
  const float dt = Time::DeltaTime();
  Place(*target, CarVelocity(*target, dt), dt, !placed_);
  placed_ = true;
}

void CarCameraRig::Place(const Transform& target, Vector3 velocity, float dt, bool snap) {
  const Vector3 nose = Flat(target.Forward());
  const Vector3 motion = Flat(velocity);
  // Only speed along the nose counts: 10 m/s at 60 degrees to it gives 5 and follows the motion,
  // while a sideways slide follows the nose.
  const bool forwards = Vector3::Dot(velocity, nose) > kFollowMotionSpeed;
  Vector3 wanted = forwards ? motion : nose;
  // A unit vector has squared length 1, so 0.5 tells a direction from none, as when the nose
  // points straight up.
  if (wanted.SqrMagnitude() < 0.5f) wanted = heading_;
  heading_ = snap ? wanted : Flat(Vector3::Slerp(heading_, wanted, turnSpeed * dt));
  if (heading_.SqrMagnitude() < 0.5f) heading_ = Vector3::forward();

  const Vector3 carAt = target.Position();
  const Vector3 goal = carAt - heading_ * distance + Vector3::up() * height;
  Vector3 at = goal;
  // A snap also clears follow_, so the next easing starts from rest.
  if (!snap) at = Vector3::SmoothDamp(transform()->Position(), goal, follow_, followTime, dt);
  else follow_ = Vector3::zero();
  const Vector3 ahead = Vector3::ClampMagnitude(velocity * lookAheadTime, maxLookAhead);
  transform()->SetPosition(at);
  transform()->LookAt(carAt + Vector3::up() * lookHeight + ahead);
}

}  // namespace iron
