#include "weapons/IKControl.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "weapons/aimNshoot.h"

namespace iron {

void IKControl::Start() { animator = GetComponent<Animator>(); }

void IKControl::OnAnimatorIK(int) {
  Animator* anim = animator.get();
  if (anim == nullptr) return;
  const bool aiming = aimNshoot::Aiming();
  Reach(*anim, AvatarIKGoal::LeftHand, LeftHandIK, aiming);
  Reach(*anim, AvatarIKGoal::RightHand, RightHandIK, aiming);
}

void IKControl::Reach(Animator& anim, AvatarIKGoal goal, const IK& hand, bool aiming) const {
  const Transform* target = hand.Target.get();
  if (!aiming || target == nullptr) {
    anim.SetIKPositionWeight(goal, 0);
    anim.SetIKRotationWeight(goal, 0);
    return;
  }
  anim.SetIKPositionWeight(goal, hand.PositionWeight);
  anim.SetIKRotationWeight(goal, hand.RotationWeight);
  anim.SetIKPosition(goal, target->Position());
  anim.SetIKRotation(goal, target->Rotation());
}

}  // namespace iron
