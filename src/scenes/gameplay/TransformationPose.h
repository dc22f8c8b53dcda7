// Poses a transformation model from its animator: while "Forward" plays, the first shape
// folds away, spinning, as the second unfolds in its place; "Backwards" plays the same change
// the other way. Before either starts, the shape being left is shown whole.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Animator;
class Transform;

class TransformationPose : public Script {
 public:
  static constexpr float kTurns = 1.5f;  // whole turns the shapes make during a change
  static constexpr float kLift = 0.6f;   // metres the shapes rise at the middle of a change

  Ref<Transform> first;   // the shape "Forward" starts from
  Ref<Transform> second;  // the shape "Forward" ends as

  void OnEnable() override;
  void LateUpdate() override;

  // How far the change from `first` to `second` has gone, 0..1.
  float Progress() const { return progress_; }

 private:
  void Pose(float towardsSecond);
  float progress_ = 0;
  bool backwards_ = false;
};

}  // namespace iron
