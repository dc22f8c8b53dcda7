// A panel that opens over a screen (a question, help, rewards, settings): each time it is
// shown it moves in front of the objects beside it, so it draws above them and its full-screen
// dim takes the pointer before anything beneath, and its card rises into place in a short ease
// that runs in real time, so a panel over the paused game opens too.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector2.h"

namespace iron {

class RectTransform;

class MenuPanel : public Script {
 public:
  static constexpr float kOpenSeconds = 0.18f;
  static constexpr float kRise = 60;  // canvas units the card rises while it opens

  // Off for a panel whose place among its siblings is fixed (under a screen fader).
  bool bringToFront = true;
  // Null: the panel appears at once.
  Ref<RectTransform> card;

  void OnEnable() override;
  // A panel shown while its screen is still being built comes to the front once it is done.
  void Start() override;

 private:
  Vector2 restingPosition_;
  bool hasRest_ = false;
};

}  // namespace iron
