// ModelPoser: makes a kit model's animator states visible. Every frame, after the animators
// have stepped, it reads the Animator (the state playing, its time, the transition blend and
// the "Forward" speed) and turns the model's named joints ("Hips", "Head", "LeftArm",
// "LeftForearm", "LeftLeg", "LeftShin", ... and a ship's "Wing_L"/"Wing_R") into a procedural
// pose: idle, walk and run by speed, airborne, three kicks, three punches, a fire-ball throw, a
// super punch, a hit, a death, flying, and the "Forward"/"Backwards" folding of a form change.
//
// Joints and the states' motions are looked up once (when the controller changes); a frame
// only reads floats and writes local rotations.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class Animator;
class AnimatorController;

class ModelPoser : public Script {
 public:
  // What a state looks like, chosen from its name.
  enum class Motion : std::uint8_t {
    Idle,
    Locomotion,  // walk and run by "Forward" (or by the state's name)
    Airborne,
    Kick1,
    Kick2,
    Kick3,
    Punch1,
    Punch2,
    Punch3,
    Throw,
    SuperPunch,
    Hit,
    Dying,
    Fly,
    Aim,
    FoldForward,    // a form change folding the robot down
    FoldBackwards,  // and unfolding it
  };

  enum Joint : std::uint8_t {
    kHips,
    kHead,
    kLeftArm,
    kRightArm,
    kLeftForearm,
    kRightForearm,
    kLeftLeg,
    kRightLeg,
    kLeftShin,
    kRightShin,
    kLeftWing,
    kRightWing,
    kJoints
  };

  // Joint turns in degrees from the rest pose, and the hips' shift in the model's space.
  struct Pose {
    std::array<Vector3, kJoints> turn{};
    Vector3 hipsShift;
  };

  // The motion a state name stands for (exposed for tests and content checks).
  static Motion MotionOf(std::string_view stateName);

  // The joints found on the model, and the motion shown last frame.
  bool HasJoint(Joint joint) const { return joints_[joint].transform != nullptr; }
  Motion CurrentMotion() const { return current_; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct JointSlot {
    Ref<Transform> transform;
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 turn;  // last written
    Quaternion wrote;
    bool written = false;
  };
  struct StateMotion {
    Name state;
    Motion motion = Motion::Idle;
    float pace = 0.5f;
  };

  bool Resolve();
  void FindJoints();
  void LearnStates(const AnimatorController& controller);
  const StateMotion& Lookup(Name state) const;
  void Blend(const Pose& other, float weight);
  void Crouch(const Animator& animator, float dt);
  static float StrafeAmount(const Animator& animator);
  void PoseFor(Motion motion, float time, float speed, float cycle, Pose& out) const;
  void Apply(const Pose& pose);
  void WarnOnce(const char* what);

  Ref<Animator> animator_;
  const void* controller_ = nullptr;
  std::array<JointSlot, kJoints> joints_{};
  std::vector<StateMotion> states_;
  bool hasForward_ = false;
  bool hasCrouch_ = false;
  bool hasStrafe_ = false;  // "StrafeForward" and "StrafeTurn"
  float crouch_ = 0;  // 0 standing .. 1 crouched
  bool jointsFound_ = false;
  bool warned_ = false;
  Motion current_ = Motion::Idle;
  float cycle_ = 0;  // the stride's phase, 0..1, advanced by speed
  float clock_ = 0;  // seconds, for breathing and flapping
  Pose pose_;
  Pose blend_;
  Vector3 shift_;  // the hips' shift last written
};

}  // namespace iron
