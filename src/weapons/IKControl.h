// Puts the character's hands on the aim-and-shoot gun while aiming: in each IK pass of its
// animator it sets both hand goals from their records, and lets go when not aiming. After the
// frame's pose and look it bends each arm (shoulder, elbow, hand) to its goal, the elbows out
// and down; the hands ease onto the gun as aiming starts and leave it for the states that need
// them (a punch, a throw).
//
// Add it after the components that pose the model and turn the gun, so it bends the arms they
// have placed this frame.
#pragma once

#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "weapons/IK.h"

namespace iron {

class Animator;
enum class AvatarIKGoal;

class IKControl : public Script {
 public:
  // The joints one arm bends with, and where its elbow points, from the shoulder in the
  // character's own axes.
  struct Arm {
    Ref<Transform> upper;
    Ref<Transform> lower;
    Ref<Transform> hand;
    Vector3 bendHint;
  };

  IK LeftHandIK;
  IK RightHandIK;
  Ref<Animator> animator;
  Arm LeftArm;
  Arm RightArm;
  // Animator states in which the hands leave the gun.
  std::vector<Name> freeHandStates;
  // How much of the way onto the gun (or off it) the hands go in a second.
  float gripSpeed = 6;

  void Start() override;
  void OnAnimatorIK(int layer) override;
  void LateUpdate() override;

  // 0 with the hands off the gun, 1 on it.
  float Grip() const { return grip_; }

 private:
  void WarnIfUnbound(const char* side, const Arm& arm, const IK& hand) const;
  void SetGoals(Animator& anim) const;
  void Reach(Animator& anim, AvatarIKGoal goal, const IK& hand, bool aiming) const;
  void Bend(const Animator& anim, AvatarIKGoal goal, const Arm& arm) const;
  bool HandsBusy(const Animator& anim) const;

  float grip_ = 0;
};

}  // namespace iron
