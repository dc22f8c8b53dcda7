// A full-screen image that fades the view in or out between screens and levels. The first
// fader of a scene serves as ScreenFader::Instance; it stays invisible until it fades.
#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Image;

class ScreenFader : public Script {
 public:
  using Action = std::function<void()>;

  Ref<Image> _image;  // its colour's alpha is the fade level; found on this object if not set

  // The fader of the current scene; empty once its scene is gone.
  static inline Ref<ScreenFader> Instance;

  void Awake() override;

  // The covering image clears away (alpha 1 to 0).
  void FadeOut(float duration, Action onEnd = {}, bool disableFaderOnEnd = false);
  // The image covers the view (alpha 0 to 1).
  void FadeIn(float duration, Action onEnd = {}, bool disableFaderOnEnd = false);
  // Shows the image at alpha `from` and eases it to `to` over `duration` seconds of game time;
  // at the end hides the image if asked, then calls `onEnd`.
  void DoFade(float from, float to, float duration, Action onEnd, bool disableFaderOnEnd);
};

}  // namespace iron
