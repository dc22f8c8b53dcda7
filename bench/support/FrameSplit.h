// FrameSplit: marks the physics step and the crowd update inside each frame, so a benchmark
// can give the game's own share of the frame: the whole frame less those two, which have
// benchmarks of their own.
#pragma once

#include <chrono>

#include "platform/core/FrameSystem.h"
#include "platform/core/Scene.h"

namespace iron::bench {

struct FrameSplit {
  using Tick = std::chrono::steady_clock::time_point;
  Tick physicsStart, crowdStart;
  double physics = 0, crowd = 0;  // seconds, since the last Clear

  // Puts the marks into the scene's frame; the split counts while it is installed.
  void Install(Scene& scene);
  void Clear() { physics = crowd = 0; }
  ~FrameSplit() { current = nullptr; }

  static inline FrameSplit* current = nullptr;
};

namespace detail {

inline constexpr int kBefore = -1000;
inline constexpr int kAfter = 1000;

template <int kOrder>
struct SplitMark final : FrameSystem {
  explicit SplitMark(Scene&) {}
  int Order() const override { return kOrder; }
  // Only the outermost marks time the physics step: the inner ones sit inside it.
  void FixedStep(float) override {
    FrameSplit* split = FrameSplit::current;
    if (split == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    if constexpr (kOrder == kBefore) split->physicsStart = now;
    if constexpr (kOrder == kAfter) {
      split->physics += std::chrono::duration<double>(now - split->physicsStart).count();
    }
  }
  void AnimationStep() override {
    FrameSplit* split = FrameSplit::current;
    if (split == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    // The animators run at order 0, the crowd at 10, tweens at 20.
    if constexpr (kOrder == 5) split->crowdStart = now;
    if constexpr (kOrder == 15) {
      split->crowd += std::chrono::duration<double>(now - split->crowdStart).count();
    }
  }
};

}  // namespace detail

inline void FrameSplit::Install(Scene& scene) {
  current = this;
  scene.GetSystem<detail::SplitMark<detail::kBefore>>();
  scene.GetSystem<detail::SplitMark<detail::kAfter>>();
  scene.GetSystem<detail::SplitMark<5>>();
  scene.GetSystem<detail::SplitMark<15>>();
}

}  // namespace iron::bench
