/*
 * Turns the animator's state and normalised time into scale, spin and lift for two shapes, after
 * the frame's normal updates. Pose takes the progress towards the second shape, so a backwards
 * change runs from 1 to 0.
 */
#include "scenes/gameplay/TransformationPose.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Tween.h"

namespace iron {

namespace {
// A folded shape stops at this scale, as a scale of zero has no inverse.
constexpr float kSmallest = 0.02f;

void Shape(Transform* shape, float scale, float turn, float lift) {
  if (shape == nullptr) return;
  const float s = std::max(scale, kSmallest);
  shape->SetLocalScale({s, s, s});
  shape->SetLocalRotation(Quaternion::Euler(0, turn, 0));
  shape->SetLocalPosition({0, lift, 0});
}
}  // namespace

void TransformationPose::OnEnable() {
  backwards_ = false;
  Pose(0);
}

void TransformationPose::LateUpdate() {
  const Animator* animator = GetComponent<Animator>();
  if (animator == nullptr) return;
  const auto state = animator->GetCurrentAnimatorStateInfo(0);
  const bool forward = state.IsName("Forward");
  const bool backward = state.IsName("Backwards");
  // Latched from the bool while the animator may still be in Idle, so the second shape is already
  // whole before Backwards begins.
  if (animator->GetBool("Backwards") && !forward) backwards_ = true;
  const float t = forward || backward ? std::clamp(state.normalizedTime, 0.0f, 1.0f) : 0.0f;
  Pose(backwards_ ? 1 - t : t);
}

void TransformationPose::Pose(float towardsSecond) {
  progress_ = towardsSecond;
  const float eased = EaseValue(Ease::InOutCubic, towardsSecond);
  // Spin and lift follow the time played, not the progress: a quarter into a backwards change,
  // towardsSecond is 0.75 and change is 0.25.
  const float change = backwards_ ? 1 - towardsSecond : towardsSecond;
  const float turn = 360.0f * kTurns * EaseValue(Ease::InOutSine, change);
  const float lift = kLift * std::sin(change * 3.14159265f);
  Shape(first.get(), 1 - eased, turn, lift);
  Shape(second.get(), eased, turn, lift);
}

}  // namespace iron
