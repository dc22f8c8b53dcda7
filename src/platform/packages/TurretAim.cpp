/*
 * Turns the target's position into a wanted yaw and pitch, moves the current angles toward them
 * each frame, and writes them as rotations on top of the rest pose. Start has to record that pose
 * first; until then Update does nothing and IsOnTarget is false. With no usable target the parts
 * hold their last angles.
 */
#include "platform/packages/TurretAim.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletMath.h"
#include "platform/services/Debug.h"

namespace iron {

void TurretAim::Start() {
  turretRest_ = transform()->LocalRotation();
  if (Transform* b = barrel.get()) barrelRest_ = b->LocalRotation();
  started_ = true;
}

// The yaw and pitch that point at the target, in the frame of the turret's rest pose.
bool TurretAim::Wanted(float& yaw, float& pitch) const {
  const Transform* aimed = target.get();
  if (aimed == nullptr) return false;
  const Vector3 goal = aimed->Position() + targetOffset;
  if (!goal.IsFinite()) return false;
  const Transform* parent = transform()->Parent();
  // Built from the parent's present rotation and the stored rest pose, so the wanted angles do not
  // shift as the turret itself turns.
  const Quaternion rest =
      (parent != nullptr ? parent->Rotation() : Quaternion::identity()) * turretRest_;
  const Transform* pivot = barrel ? barrel.get() : transform();
  const Vector3 local = Quaternion::Inverse(rest) * (goal - pivot->Position());
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  // A target right at the pivot gives no direction to turn to.
  if (flat < 1e-5f && std::fabs(local.y) < 1e-5f) return false;
  yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  // A local offset of (0, 1, 1) gives yaw 0 and pitch 45; (0, 10, 1) gives about 84, held to 60 by
  // the default limit.
  pitch = Mathf::Clamp(std::atan2(local.y, flat) * Mathf::Rad2Deg, minPitch, maxPitch);
  return true;
}

void TurretAim::Update() {
  if (!started_) return;
  float yaw = yaw_, pitch = pitch_;
  if (!Wanted(yaw, pitch)) {
    if (target && !warned_ && !(target->Position() + targetOffset).IsFinite()) {
      Debug::LogWarning("TurretAim on '" + gameObject()->name + "': target point " +
                        Text(target->Position() + targetOffset) + " refused");
      warned_ = true;
    }
    return;
  }
  // A good aim arms the warning again, so each spell of bad target points is logged once.
  warned_ = false;
  if (!std::isfinite(turnSpeed) || turnSpeed <= 0) {
    yaw_ = yaw;
    pitch_ = pitch;
  } else {
    const float step = turnSpeed * Time::DeltaTime();
    // Yaw takes the short way round: from 170 to -170 is 20 degrees, not 340.
    yaw_ = Mathf::MoveTowardsAngle(yaw_, yaw, step);
    pitch_ = Mathf::MoveTowards(pitch_, pitch, step);
  }
  Apply();
}

void TurretAim::Apply() {
  // Lifting is a turn about -x in a left-handed frame.
  if (Transform* b = barrel.get()) {
    transform()->SetLocalRotation(turretRest_ * Quaternion::Euler(0, yaw_, 0));
    b->SetLocalRotation(barrelRest_ * Quaternion::Euler(-pitch_, 0, 0));
  } else {
    transform()->SetLocalRotation(turretRest_ * Quaternion::Euler(-pitch_, yaw_, 0));
  }
}

bool TurretAim::IsOnTarget(float toleranceDegrees) const {
  float yaw = 0, pitch = 0;
  if (!started_ || !Wanted(yaw, pitch)) return false;
  return std::fabs(Mathf::DeltaAngle(yaw_, yaw)) <= toleranceDegrees &&
         std::fabs(pitch_ - pitch) <= toleranceDegrees;
}

}  // namespace iron
