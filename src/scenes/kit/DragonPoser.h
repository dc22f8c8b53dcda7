// DragonPoser: makes the dragon's animator states visible on its kit model. Every frame it
// reads the state playing and the "Forward" pace and poses the named joints: the wings beat
// faster the faster it flies, the tail sways; "Fly Flame Attack" spreads the wings to hover,
// bends the neck down and opens the jaw; "FireBall" rears the head back and snaps it forward;
// "Jumping" gives one deep wing beat. Joints are found once; a frame writes local rotations.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class Animator;

class DragonPoser : public Script {
 public:
  enum Joint : std::uint8_t { kNeck, kHead, kJaw, kLeftWing, kRightWing, kTail1, kTail2, kTail3, kJoints };
  enum class Motion : std::uint8_t { Fly, Breath, Throw, WingBeat };

  // Degrees from the rest pose, per joint.
  using Pose = std::array<Vector3, kJoints>;

  // The pose of a motion at `time` (0..1 through the state) with the clock and pace given.
  static Pose PoseOf(Motion motion, float time, float clock, float pace);

  Motion CurrentMotion() const { return current_; }
  const Pose& CurrentPose() const { return pose_; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Slot {
    Ref<Transform> transform;
    Quaternion rest;
  };

  Motion MotionNow(const Animator& animator, float& time) const;

  Ref<Animator> animator_;
  std::array<Slot, kJoints> joints_{};
  Motion current_ = Motion::Fly;
  Pose pose_{};
  float clock_ = 0;
  bool warned_ = false;
};

}  // namespace iron
