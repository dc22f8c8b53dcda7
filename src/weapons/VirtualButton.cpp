/*
 * Combines a pointer press and two optional keys into one button state. Press and Release keep a
 * held flag and stamp the frame of each change; Down and Up compare the stamp with the current
 * frame, so an edge ends by itself with no reset.
 */
#include "weapons/VirtualButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "weapons/VirtualInput.h"

namespace iron {

bool VirtualButton::KeyReads(bool (*query)(KeyCode)) const {
  if (!IsActiveAndEnabled()) return false;
  return (key != KeyCode::None && query(key)) || (padKey != KeyCode::None && query(padKey));
}

bool VirtualButton::Held() const { return held_ || KeyReads(&Input::GetKey); }

bool VirtualButton::Down() const {
  return (held_ && downFrame_ == Time::FrameCount()) || KeyReads(&Input::GetKeyDown);
}

bool VirtualButton::Up() const {
  return (!held_ && upFrame_ == Time::FrameCount()) || KeyReads(&Input::GetKeyUp);
}

void VirtualButton::Press() {
  // A repeated press must not restamp the frame, or Down would read true again, nor let Tint save
  // the pressed colour as the resting one.
  if (held_) return;
  held_ = true;
  downFrame_ = Time::FrameCount();
  Tint(true);
}

void VirtualButton::Release() {
  if (!held_) return;
  held_ = false;
  upFrame_ = Time::FrameCount();
  Tint(false);
}

void VirtualButton::Start() { VirtualInput::Register(inputName, this); }

// A button hidden with its panel gets no pointer-up: it lets go here instead of firing on.
void VirtualButton::OnDisable() { Release(); }

void VirtualButton::OnPointerDown(PointerEventData&) { Press(); }

void VirtualButton::OnPointerUp(PointerEventData&) { Release(); }

void VirtualButton::Tint(bool pressed) {
  auto* face = GetComponent<Image>();
  if (!face) return;
  if (pressed) restColor_ = face->color;
  face->color = pressed ? pressColor : restColor_;
}

}  // namespace iron
