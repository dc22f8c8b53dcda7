// TweenSystem: a scene's running tweens (see Tween.h), stepped after the scheduled calls of
// each frame, after animators and navigation agents.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"
#include "platform/ui/Tween.h"

namespace iron {

class Scene;

class TweenSystem final : public FrameSystem {
 public:
  // The property a tween drives, so that a second tween on it replaces the first.
  enum Property : std::uint64_t { kNoProperty = 0, kFillAmount = 1, kAlpha = 2 };

  struct Setup {
    ObjectHandle target;  // null: lives until it ends or is killed
    std::uint64_t property = kNoProperty;
    float from = 0, to = 0, duration = 0;
    Tween::Setter apply;
  };

  explicit TweenSystem(Scene& scene);

  int Order() const override { return 20; }
  void AnimationStep() override;

  Tween Start(Setup setup);
  std::size_t ActiveCount() const;

  // The system of the active scene, or null when it has none yet.
  static TweenSystem* OfActiveScene();

 private:
  friend class Tween;

  struct Entry {
    std::uint64_t id = 0;
    Setup setup;
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool done = false;
    std::uint64_t createdFrame = 0;
    std::function<void()> onComplete;
  };

  Entry* Find(std::uint64_t id);
  void Advance(std::size_t index);
  bool TargetAlive(const Entry& entry) const;
  void Finish(std::size_t index);
  // Runs game code handed to a tween, so that a throw is logged and ends only this tween.
  bool Guarded(const Entry& entry, std::string_view what, const std::function<void()>& call);
  int KillWhere(const std::function<bool(const Entry&)>& match);

  std::vector<Entry> entries_;
};

}  // namespace iron
