// FollowCamera: keeps its object (a camera, or a rig carrying one) behind and above a target,
// easing after it and turning with the target's heading, and looking at a point on it. It moves
// after every other script (LateUpdate), so it sees where the target ended the frame; with
// `follow` off it stays where it is.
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

  // Where the camera would sit if it had caught up, for the target's pose now.
  Vector3 DesiredPosition() const;
  // Puts the camera there at once (after a teleport or a form change).
  void Snap();

  void LateUpdate() override;

 private:
  bool Usable() const;
  float HeadingOf(const Transform& t) const;

  Vector3 velocity_;
  float heading_ = 0;
  bool started_ = false;
  mutable bool warned_ = false;
};

}  // namespace iron
