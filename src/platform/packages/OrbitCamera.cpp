/*
 * Holds the camera on a sphere around a pivot that trails the target. Each late update turns yaw
 * and pitch from input, eases the pivot towards the target, works out the wanted position and
 * shortens the distance if something stands in between. The order matters, because the wanted
 * position is built from the angles and pivot just updated.
 */
#include "platform/packages/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/TouchInput.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
// A camera this close to the pivot still has a little room to show the target.
constexpr float kClosest = 0.6f;
}  // namespace

bool OrbitCamera::Usable() {
  const Transform* t = target.get();
  if (t != nullptr && t->Position().IsFinite()) return true;
  if (!warned_) {
    warned_ = true;
    Debug::LogWarning("OrbitCamera on \"" + gameObject()->name +
                      (t == nullptr ? "\" has no target" : "\" has a target off the map") +
                      ": it stays where it is");
  }
  return false;
}

// Leaves started_ false while there is no usable target, so LateUpdate tries again once one
// appears.
void OrbitCamera::Start() {
  if (!Usable()) return;
  pivot_ = target->Position() + pivotOffset;
  lastTarget_ = target->Position();
  currentDistance_ = distance;
  started_ = true;
}

Vector3 OrbitCamera::OrbitPosition(Vector3 pivot) const {
  const Quaternion turn = Quaternion::Euler(pitch, yaw, 0);
  // With yaw and pitch 0 this is the pivot moved by distance along -Z.
  return pivot + turn * Vector3::back() * distance;
}

void OrbitCamera::Turn(float dt) {
  const float dx = TouchInput::GetAxis("Mouse X");
  const float dy = TouchInput::GetAxis("Mouse Y");
  const bool turning = std::isfinite(dx) && std::isfinite(dy) && (dx != 0 || dy != 0);
  if (turning) {
    yaw = Mathf::Repeat(yaw + dx * sensitivity, 360);
    pitch = Mathf::Clamp(pitch - dy * sensitivity, minPitch, maxPitch);
    idle_ = 0;
    return;
  }
  idle_ += dt;
  const Vector3 now = target->Position();
  Vector3 moved = now - lastTarget_;
  moved.y = 0;
  lastTarget_ = now;
  // Recentring needs both a pause in the input and a target moving over the ground; the limit is
  // squared, so it stands for 0.001 units since the last sample.
  if (idle_ < recenterDelay || moved.SqrMagnitude() < 1e-6f) return;
  const Vector3 f = target->Forward();
  if (f.x * f.x + f.z * f.z < 1e-6f) return;
  // A yaw equal to the target's heading puts the camera behind it: forward along +X gives 90.
  const float behind = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  yaw = Mathf::MoveTowardsAngle(yaw, behind, recenterSpeed * dt);
}

float OrbitCamera::PulledIn(Vector3 pivot, Vector3 wanted) const {
  const Vector3 way = wanted - pivot;
  const float length = way.Magnitude();
  // Too short to divide by, and there is nothing to cast through.
  if (length < 1e-4f) return length;
  RaycastHit hit;
  // A sphere rather than a ray, so the camera stops wallMargin short of the surface.
  if (!Physics::SphereCast(pivot, wallMargin, way / length, hit, length, obstacleMask,
                           QueryTriggerInteraction::Ignore)) {
    return length;
  }
  return std::max(hit.distance, kClosest);
}

// The distance shrinks at once but grows by at most 4 units a second, so going from 2 back to 5
// takes 0.75 seconds.
void OrbitCamera::LateUpdate() {
  if (!Usable()) return;
  if (!started_) Start();
  const float dt = Time::DeltaTime();
  Turn(dt);
  const Vector3 goal = target->Position() + pivotOffset;
  // The floor keeps the smoothing time above zero when followDamping is 0.
  pivot_ = Vector3::SmoothDamp(pivot_, goal, pivotVelocity_, std::max(followDamping, 1e-3f), dt);
  const Vector3 wanted = OrbitPosition(pivot_);
  const float room = PulledIn(pivot_, wanted);
  // Pull in at once (never look through a wall), ease back out.
  currentDistance_ =
      room < currentDistance_ ? room : Mathf::MoveTowards(currentDistance_, room, 4 * dt);
  const Vector3 direction = Vector3::Normalize(wanted - pivot_);
  transform()->SetPosition(pivot_ + direction * currentDistance_);
  transform()->LookAt(pivot_);
}

}  // namespace iron
