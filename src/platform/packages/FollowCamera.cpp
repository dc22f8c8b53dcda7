/*
 * Eases a camera after a target from a smoothed heading, the player's look angles and the target's
 * position. Each LateUpdate updates the look angles and heading first, because DesiredPosition is
 * built from both, then damps the position and aims at the target. The first usable frame snaps
 * into place instead.
 */
#include "platform/packages/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/TouchInput.h"
#include "platform/services/Debug.h"

namespace iron {

// Warns once in the component's life, since warned_ is never cleared.
bool FollowCamera::Usable() const {
  const Transform* t = target.get();
  if (t != nullptr && t->Position().IsFinite()) return true;
  if (!warned_) {
    warned_ = true;
    Debug::LogWarning("FollowCamera on \"" + gameObject()->name +
                      (t == nullptr ? "\" has no target" : "\" has a target off the map") +
                      ": it stays where it is");
  }
  return false;
}

float FollowCamera::HeadingOf(const Transform& t) const {
  const Vector3 f = t.Forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return heading_;  // looking straight up or down
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

Vector3 FollowCamera::DesiredPosition() const {
  const Transform* t = target.get();
  if (t == nullptr) return transform()->Position();
  // Until the first snap heading_ holds nothing useful, so the target's own heading is taken.
  const float heading = (started_ ? heading_ : HeadingOf(*t)) + lookYaw_;
  const Vector3 back = Quaternion::AngleAxis(heading, Vector3::up()) * Vector3::back();
  // Tilting swings the camera on an arc about the point it sits at level with.
  const float pitch = lookPitch_ * Mathf::Deg2Rad;
  // With the defaults, a pitch of 30 degrees puts the camera 5.2 m behind and 3 + 3 = 6 m up.
  return t->Position() + back * (distance * std::cos(pitch)) +
         Vector3::up() * (height + distance * std::sin(pitch));
}

void FollowCamera::Snap() {
  if (!Usable()) return;
  heading_ = HeadingOf(*target);
  started_ = true;
  // Speed left from before the jump would otherwise carry the next SmoothDamp away from the new
  // place.
  velocity_ = Vector3::zero();
  transform()->SetPosition(DesiredPosition());
  transform()->LookAt(target->Position() + offset);
}

// Mouse up (or the stick pushed up) looks up: the camera sinks behind the target.
void FollowCamera::Look() {
  if (lookYawSensitivity != 0) {
    const float turn = TouchInput::GetAxis("Mouse X") * lookYawSensitivity;
    // Wraps into -180 up to 180: 170 + 20 becomes -170.
    if (std::isfinite(turn)) lookYaw_ = Mathf::Repeat(lookYaw_ + turn + 180, 360) - 180;
  }
  if (lookPitchSensitivity != 0) {
    const float tilt = TouchInput::GetAxis("Mouse Y") * lookPitchSensitivity;
    if (std::isfinite(tilt)) lookPitch_ = std::clamp(lookPitch_ - tilt, minLookPitch, maxLookPitch);
  }
}

void FollowCamera::LateUpdate() {
  if (!follow || !Usable()) return;
  if (!started_) return Snap();
  const Transform& t = *target;
  const float dt = Time::DeltaTime();
  Look();
  // Closes a share of the gap each frame, 3 / 60 = 5% at 60 frames a second.
  heading_ = Mathf::LerpAngle(heading_, HeadingOf(t), rotationDamping * dt);
  const Vector3 next = Vector3::SmoothDamp(transform()->Position(), DesiredPosition(), velocity_,
                                           std::max(damping, 1e-3f), dt);
  transform()->SetPosition(next);
  const Vector3 look = t.Position() + offset;
  // At the look point itself there is no direction to face.
  if ((look - next).SqrMagnitude() > 1e-6f) transform()->LookAt(look);
}

}  // namespace iron
