/*
 * Fades a full-screen image by tweening its alpha. FadeIn and FadeOut both go through DoFade, and
 * each of its paths ends in Finish, either at once when no fade is possible or when the tween
 * completes, so a caller's onEnd is not lost to a missing image or a bad number.
 */
#include "core/ScreenFader.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"

namespace iron {

namespace {

// Hides before calling onEnd: a callback that starts the next fade shows the image again, and
// hiding it afterwards would undo that.
void Finish(const Ref<Image>& image, const ScreenFader::Action& onEnd, bool disableFaderOnEnd) {
  if (disableFaderOnEnd) {
    if (Image* shown = image.get()) shown->SetEnabled(false);
  }
  if (onEnd) onEnd();
}

}  // namespace

void ScreenFader::Awake() {
  // The first fader to wake keeps the role; a later one takes it only once the reference is empty.
  if (!Instance) Instance = this;
  if (!_image) _image = GetComponent<Image>();
  if (!_image) {
    Debug::LogError("ScreenFader on '" + gameObject()->name + "' has no image to fade");
    return;
  }
  _image->SetEnabled(false);
}

void ScreenFader::FadeOut(float duration, Action onEnd, bool disableFaderOnEnd) {
  DoFade(1, 0, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeIn(float duration, Action onEnd, bool disableFaderOnEnd) {
  DoFade(0, 1, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::DoFade(float from, float to, float duration, Action onEnd,
                         bool disableFaderOnEnd) {
  Image* image = _image.get();
  // Whoever waits on the end of a fade (a scene change, say) must still get it.
  if (image == nullptr) {
    Debug::LogError("ScreenFader on '" + gameObject()->name +
                    "' has no image; the fade is skipped");
    Finish(_image, onEnd, disableFaderOnEnd);
    return;
  }
  if (!std::isfinite(from) || !std::isfinite(to)) {
    Debug::LogError("ScreenFader: a fade from " + std::to_string(from) + " to " +
                    std::to_string(to) + " is not possible; it ends at once");
    Finish(_image, onEnd, disableFaderOnEnd);
    return;
  }
  if (!std::isfinite(duration) || duration < 0) {
    Debug::LogWarning("ScreenFader: fade duration " + std::to_string(duration) +
                      " is not usable; fading at once");
    // Zero still goes through the tween, so completion follows the usual path.
    duration = 0;
  }
  image->SetEnabled(true);
  image->color.a = from;
  Tween::Fade(*image, to, duration)
      .OnComplete([image = _image, onEnd = std::move(onEnd), disableFaderOnEnd] {
        Finish(image, onEnd, disableFaderOnEnd);
      });
}

}  // namespace iron
