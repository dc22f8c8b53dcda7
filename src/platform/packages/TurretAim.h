// TurretAim: turns a turret toward a target at a limited speed: the turret swings about its
// own up axis, and a barrel (when set) lifts within its pitch limits. Without a barrel the
// turret both swings and lifts. Angles are measured from the pose the parts had at the start.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class TurretAim final : public Script {
 public:
  Ref<Transform> target;
  // Aimed at: the target's position plus this offset (world space).
  Vector3 targetOffset;
  Ref<Transform> barrel;
  // Degrees a second; 0 or less turns at once.
  float turnSpeed = 90;
  float minPitch = -10;
  float maxPitch = 60;

  // True when the aim is within `toleranceDegrees` of the target (false with no target).
  bool IsOnTarget(float toleranceDegrees = 2) const;
  float Yaw() const { return yaw_; }
  float Pitch() const { return pitch_; }

  void Start() override;
  void Update() override;

 private:
  bool Wanted(float& yaw, float& pitch) const;
  void Apply();

  Quaternion turretRest_;
  Quaternion barrelRest_;
  float yaw_ = 0;
  float pitch_ = 0;
  bool started_ = false;
  bool warned_ = false;
};

}  // namespace iron
