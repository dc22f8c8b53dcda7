// FollowCamera: keeps its object (a camera, or a rig carrying one) behind and above a target,
// easing after it and turning with the target's heading, and looking at a point on it. It moves
// after every other script (LateUpdate), so it sees where the target ended the frame; with
// `follow` off it stays where it is. The player can look round the target: the touch axes
// "Mouse X" and "Mouse Y" (the mouse with its right button held, the right stick, a touch pad)
// swing the camera about it and raise or lower it, by the sensitivities below (0: no look).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Transform;

class FollowCamera : public Script {
 public:
  Ref<Transform> target;
  bool follow = true;
  float distance = 6;          // behind the target, metres
  float height = 3;            // above the target's position
  float damping = 0.25f;       // seconds the position takes to catch up (smooth damp)
  float rotationDamping = 3;   // how quickly the heading follows the target's (per second)
  Vector3 offset{0, 1.2f, 0};  // the point looked at, from the target's position
  // Degrees the view turns per unit of "Mouse X" / "Mouse Y", and how far it may tilt.
  float lookYawSensitivity = 0;
  float lookPitchSensitivity = 0;
  float minLookPitch = -25;
  float maxLookPitch = 45;

  // Where the camera would sit if it had caught up, for the target's pose now.
  Vector3 DesiredPosition() const;
  // Puts the camera there at once (after a teleport or a form change).
  void Snap();
  // Degrees the player has turned the view from behind the target, and tilted it down.
  float LookYaw() const { return lookYaw_; }
  float LookPitch() const { return lookPitch_; }

  void LateUpdate() override;

 private:
  bool Usable() const;
  float HeadingOf(const Transform& t) const;
  void Look();

  Vector3 velocity_;
  float heading_ = 0;
  float lookYaw_ = 0;
  float lookPitch_ = 0;
  bool started_ = false;
  mutable bool warned_ = false;
};

}  // namespace iron
