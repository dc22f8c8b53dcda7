/*
 * Keeps the live animators in one list and steps them in list order by the frame's game time. Each
 * animator stores its own slot, so removal needs no search. A removal during the walk only empties
 * the slot, and the list is closed up once the walk ends, so indices hold while animators run.
 */
#include "platform/animation/AnimatorSystem.h"

#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

namespace iron {

AnimatorSystem::AnimatorSystem(Scene&) {}

void AnimatorSystem::Add(Animator& animator) {
  if (animator.run_.systemSlot >= 0) return;
  animator.run_.systemSlot = static_cast<int>(animators_.size());
  animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  const int slot = std::exchange(animator.run_.systemSlot, -1);
  if (slot < 0 || static_cast<std::size_t>(slot) >= animators_.size()) return;
  Ref<Animator>& entry = animators_[static_cast<std::size_t>(slot)];
  if (entry.get() != &animator) return;
  entry.Reset();
  ++holes_;
  if (walking_ == 0) Compact();
}

void AnimatorSystem::AnimationStep() {
  const float deltaTime = Time::DeltaTime();
  if (!(deltaTime > 0)) return;
  ++walking_;
  // Animators that go live during the walk (made by an event handler) start next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Animator* animator = animators_[i].get()) animator->Step(deltaTime);
  }
  --walking_;
  if (holes_ > 0) Compact();
}

void AnimatorSystem::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* animator = animators_[i].get();
    if (animator == nullptr) continue;
    // Slots move with the entries: with A, B, C in 0, 1, 2 and B removed, C goes to 1 and must
    // learn it, or its own Remove would miss.
    animator->run_.systemSlot = static_cast<int>(kept);
    animators_[kept++] = animators_[i];
  }
  animators_.resize(kept);
  holes_ = 0;
}

}  // namespace iron
