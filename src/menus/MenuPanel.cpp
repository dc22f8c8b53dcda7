/*
 * Brings a panel to the front when it is shown and eases its card up from kRise units below its
 * resting place.
 */
#include "menus/MenuPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"

namespace iron {

void MenuPanel::Start() {
  if (bringToFront) transform()->SetAsLastSibling();
}

void MenuPanel::OnEnable() {
  if (bringToFront) transform()->SetAsLastSibling();
  RectTransform* rect = card.get();
  if (rect == nullptr) return;
  // The first opening learns where the card rests, so reopening mid-ease never drifts.
  if (!hasRest_) {
    restingPosition_ = rect->AnchoredPosition();
    hasRest_ = true;
  }
  const Vector2 rest = restingPosition_;
  Ref<RectTransform> moved(rect);
  rect->SetAnchoredPosition(rest + Vector2(0, -kRise));
  Tween::Value(this, 0, 1, kOpenSeconds,
               [moved, rest](float t) {
                 // Halfway through the eased value, at t = 0.5, the card sits 30 units below rest;
                 // at 1 it is exactly there.
                 if (RectTransform* r = moved.get()) r->SetAnchoredPosition(rest + Vector2(0, -kRise * (1 - t)));
               },
               "open")
      .SetUnscaledTime()
      .SetEase(Ease::OutCubic);
}

}  // namespace iron
