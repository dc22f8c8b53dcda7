#include "platform/packages/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/services/Debug.h"

namespace iron {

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
  const float heading = started_ ? heading_ : HeadingOf(*t);
  const Vector3 back = Quaternion::AngleAxis(heading, Vector3::up()) * Vector3::back();
  return t->Position() + back * distance + Vector3::up() * height;
}

void FollowCamera::Snap() {
  if (!Usable()) return;
  heading_ = HeadingOf(*target);
  started_ = true;
  velocity_ = Vector3::zero();
  transform()->SetPosition(DesiredPosition());
  transform()->LookAt(target->Position() + offset);
}

void FollowCamera::LateUpdate() {
  if (!follow || !Usable()) return;
  if (!started_) return Snap();
  const Transform& t = *target;
  const float dt = Time::DeltaTime();
  heading_ = Mathf::LerpAngle(heading_, HeadingOf(t), rotationDamping * dt);
  const Vector3 next = Vector3::SmoothDamp(transform()->Position(), DesiredPosition(), velocity_,
                                           std::max(damping, 1e-3f), dt);
  transform()->SetPosition(next);
  const Vector3 look = t.Position() + offset;
  if ((look - next).SqrMagnitude() > 1e-6f) transform()->LookAt(look);
}

}  // namespace iron
