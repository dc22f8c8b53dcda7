// AnimatorSystem: the scene's list of live animators, advanced together in the frame's
// animation step, before navigation agents and tweens, in game time.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"

namespace iron {

class Animator;
class Scene;

class AnimatorSystem final : public FrameSystem {
 public:
  explicit AnimatorSystem(Scene& scene);

  int Order() const override { return 0; }
  // Nothing moves while game time stands still (time scale 0).
  void AnimationStep() override;

  std::size_t LiveCount() const { return animators_.size() - holes_; }

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Compact();

  std::vector<Ref<Animator>> animators_;  // holes are null until the walk ends
  std::size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace iron
