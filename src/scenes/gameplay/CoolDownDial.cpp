/*
 * Shades a control's face with a radial fill that shrinks as its cool-down runs out. Attach makes
 * the shade hidden; LateUpdate then asks Cooling for the state, notes when it began and shows what
 * Remaining returns.
 */
#include "scenes/gameplay/CoolDownDial.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/packages/Launcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace iron {

CoolDownDial* CoolDownDial::Attach(GameObject& holder, Transform* face) {
  auto* dial = holder.AddComponent<CoolDownDial>();
  Image* shade = UiBuilder::CreatePanel(face, "Cool Down", UiLayout::Fill(), Color(0, 0, 0, 0.6f));
  shade->raycastTarget = false;
  shade->type = Image::Type::Filled;
  shade->fillMethod = Image::FillMethod::Radial360;
  shade->SetFillAmount(0);
  shade->SetEnabled(false);
  dial->fill = shade;
  return dial;
}

// Only the first source that is set decides: the button, then the hidden object, then the
// launcher.
bool CoolDownDial::Cooling() const {
  if (const Button* b = button.get()) return !b->interactable;
  if (const GameObject* h = hidden.get()) return !h->ActiveSelf();
  if (const Launcher* l = launcher.get()) return l->ReloadLeft() > 0;
  return false;
}

float CoolDownDial::Remaining() const {
  if (!cooling_) return 0;
  if (const Launcher* l = launcher.get(); l != nullptr && !button && !hidden) {
    const float reload = l->ReloadTime();
    return reload > 0 ? std::clamp(l->ReloadLeft() / reload, 0.0f, 1.0f) : 0;
  }
  if (seconds <= 0) return 0;
  // With seconds at 8, being 2 seconds in leaves 0.75.
  const double gone = Time::TimeAsDouble() - startedAt_;
  return std::clamp(1.0f - static_cast<float>(gone / seconds), 0.0f, 1.0f);
}

void CoolDownDial::LateUpdate() {
  const bool cooling = Cooling();
  // Compares with last frame's state before it is overwritten, so the clock starts once per
  // cool-down instead of every frame.
  if (cooling && !cooling_) startedAt_ = Time::TimeAsDouble();
  cooling_ = cooling;
  Image* dial = fill.get();
  if (dial == nullptr) return;
  const float left = Remaining();
  dial->SetFillAmount(left);
  dial->SetEnabled(left > 0);
}

}  // namespace iron
