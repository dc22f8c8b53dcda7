/*
 * Bends both arms so that the hands reach their targets on the gun while the player aims. SetGoals
 * stores weights and positions in the animator, both in the IK pass and again in LateUpdate.
 * LateUpdate then moves a grip shared by both hands, and Bend reads the goals back to turn the
 * joints. Goals must be refreshed before bending, or the hands would trail behind the gun.
 */
#include "weapons/IKControl.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/TwoBoneIK.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"
#include "weapons/aimNshoot.h"

namespace iron {

void IKControl::Start() {
  animator = GetComponent<Animator>();
  WarnIfUnbound("left", LeftArm, LeftHandIK);
  WarnIfUnbound("right", RightArm, RightHandIK);
}

// A hand with a target but no arm to bend reaches nowhere: said once, and it stays as posed.
void IKControl::WarnIfUnbound(const char* side, const Arm& arm, const IK& hand) const {
  if (!hand.Target || (arm.upper && arm.lower && arm.hand)) return;
  Debug::LogWarning("IKControl on '" + gameObject()->name + "': the " + side +
                    " arm's joints are not set; that hand stays as posed");
}

void IKControl::OnAnimatorIK(int) {
  if (Animator* anim = animator.get()) SetGoals(*anim);
}

void IKControl::SetGoals(Animator& anim) const {
  const bool aiming = aimNshoot::Aiming();
  Reach(anim, AvatarIKGoal::LeftHand, LeftHandIK, aiming);
  Reach(anim, AvatarIKGoal::RightHand, RightHandIK, aiming);
}

void IKControl::Reach(Animator& anim, AvatarIKGoal goal, const IK& hand, bool aiming) const {
  const Transform* target = hand.Target.get();
  if (!aiming || target == nullptr) {
    // Clears weights left from an earlier frame; Bend reads the position weight back and leaves
    // the arm alone at 0.
    anim.SetIKPositionWeight(goal, 0);
    anim.SetIKRotationWeight(goal, 0);
    return;
  }
  anim.SetIKPositionWeight(goal, hand.PositionWeight);
  anim.SetIKRotationWeight(goal, hand.RotationWeight);
  anim.SetIKPosition(goal, target->Position());
  anim.SetIKRotation(goal, target->Rotation());
}

bool IKControl::HandsBusy(const Animator& anim) const {
  const Name state = anim.Pose().state;
  return std::find(freeHandStates.begin(), freeHandStates.end(), state) != freeHandStates.end();
}

void IKControl::LateUpdate() {
  Animator* anim = animator.get();
  if (anim == nullptr) return;
  // The gun has moved with this frame's look since the IK pass: the goals follow it.
  SetGoals(*anim);
  const bool holding = aimNshoot::Aiming() && !HandsBusy(*anim);
  // Eases the grip instead of snapping it: at a gripSpeed of 4 and 0.02 s frames it moves 0.08 a
  // frame, so it is full after 13.
  grip_ = Mathf::MoveTowards(grip_, holding ? 1.0f : 0.0f, gripSpeed * Time::DeltaTime());
  // Ending the aim drops the grip at once, so the next aim eases in from 0; only a free-hand state
  // during aiming eases it out.
  if (!aimNshoot::Aiming()) grip_ = 0;
  Bend(*anim, AvatarIKGoal::LeftHand, LeftArm);
  Bend(*anim, AvatarIKGoal::RightHand, RightArm);
}

void IKControl::Bend(const Animator& anim, AvatarIKGoal goal, const Arm& arm) const {
  // The hand's weight is scaled by the grip: 0.5 at half grip bends with 0.25.
  const float weight = anim.GetIKPositionWeight(goal) * grip_;
  Transform* upper = arm.upper.get();
  Transform* lower = arm.lower.get();
  const Transform* hand = arm.hand.get();
  // Written as a negated test so that a NaN weight is turned away too.
  if (!(weight > 0) || upper == nullptr || lower == nullptr || hand == nullptr) return;
  // bendHint is a direction in this object's own axes, so the side the elbow bends towards turns
  // with the body.
  const Vector3 hint = upper->Position() + transform()->TransformDirection(arm.bendHint);
  TwoBoneIK::Apply(*upper, *lower, *hand, anim.GetIKPosition(goal), hint, weight);
}

}  // namespace iron
