// Tween: a value eased from where it is to a target over a duration, for fades, filling bars
// and any float a script wants animated. Tweens advance after the scheduled calls of each
// frame, in game time (frozen while the time scale is 0) unless asked to use real time, with
// the out-quad ease unless told otherwise. A tween ends with its target: once the image or
// owner is destroyed it stops without calling back. Starting a tween on a property that is
// already being tweened (an image's fill or alpha, or a value with the same owner and key)
// replaces the running one, which then never completes.
//
//   Tween::Fade(*image, 0.0f, 1.0f).OnComplete([this] { image->SetEnabled(false); });
//   Tween::FillAmount(*bar, health / maxHealth, 0.3f);
//   Tween::Value(this, 0.0f, 100.0f, 2.0f, [this](float v) { shown = v; });
//
// A tween made during a frame takes its first step on the next frame.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Name.h"

namespace iron {

class Graphic;
class Image;
class Object;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
};

// The eased fraction for t in 0..1 (clamped).
float EaseValue(Ease ease, float t);

class Tween {
 public:
  using Setter = std::function<void(float)>;

  // An image's fill amount, from its current value.
  static Tween FillAmount(Image& image, float to, float duration);
  // The alpha of an image's or text's colour, from its current value.
  static Tween Fade(Graphic& graphic, float to, float duration);
  // A float handed to `setter` every step. With an owner the tween ends when the owner is
  // destroyed; with a key too, a new tween of the same owner and key replaces this one.
  static Tween Value(const Object* owner, float from, float to, float duration, Setter setter,
                     Name key = {});

  // Stops every tween whose target or owner is `target`; returns how many.
  static int KillAll(const Object* target);

  Tween() = default;

  Tween& SetEase(Ease ease);
  // Called once, after the last step, when the tween runs to its end.
  Tween& OnComplete(std::function<void()> callback);
  // Advance by real time: a pause menu's fade runs while game time is stopped.
  Tween& SetUnscaledTime(bool unscaled = true);

  // Stops it; with `complete`, first jumps to the end value and calls back.
  void Kill(bool complete = false);
  // True until it completes, is killed, or its target goes.
  bool IsActive() const;
  // Fraction of the duration gone, 0..1; 0 once it is no longer active.
  float Progress() const;

 private:
  friend class TweenSystem;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

}  // namespace iron
