// Puts the character's hands on the aim-and-shoot gun while aiming: in each IK pass of its
// animator it sets both hand goals from their records, and lets go when not aiming.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "weapons/IK.h"

namespace iron {

class Animator;
enum class AvatarIKGoal;

class IKControl : public Script {
 public:
  IK LeftHandIK;
  IK RightHandIK;
  Ref<Animator> animator;

  void Start() override;
  void OnAnimatorIK(int layer) override;

 private:
  void Reach(Animator& anim, AvatarIKGoal goal, const IK& hand, bool aiming) const;
};

}  // namespace iron
