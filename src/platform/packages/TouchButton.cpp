/*
 * Turns any number of pointers into a single hold on a touch-input button and key: the list of
 * pressing pointer ids decides it, the first one in taking the hold and the last one out giving it
 * back.
 */
#include "platform/packages/TouchButton.h"

#include <algorithm>

#include "platform/packages/TouchInput.h"

namespace iron {

TouchButton::TouchButton(const TouchButton& other)
    : Behaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      buttonName(other.buttonName),
      key(other.key) {}

void TouchButton::Awake() {
  // Made now, so a press in the first frame is reported in that frame.
  TouchInput::Instance();
  if (!buttonName.empty()) TouchInput::RegisterButton(buttonName);
}

void TouchButton::OnDisable() {
  // TouchInput counts holders, so a hold not given back here would keep the button down; this must
  // precede the clear, which empties what IsPressed reads.
  if (IsPressed()) Release();
  pointers_.clear();
}

void TouchButton::OnPointerDown(PointerEventData& eventData) {
  if (std::find(pointers_.begin(), pointers_.end(), eventData.pointerId) != pointers_.end()) return;
  pointers_.push_back(eventData.pointerId);
  if (pointers_.size() > 1) return;
  if (!buttonName.empty()) TouchInput::SetButtonDown(buttonName);
  TouchInput::SetKeyDown(key);
}

void TouchButton::OnPointerUp(PointerEventData& eventData) {
  const auto before = pointers_.size();
  std::erase(pointers_, eventData.pointerId);
  // The earlier count keeps an up from a pointer that never pressed here from releasing twice.
  if (before == 1 && pointers_.empty()) Release();
}

void TouchButton::Release() {
  if (!buttonName.empty()) TouchInput::SetButtonUp(buttonName);
  TouchInput::SetKeyUp(key);
}

}  // namespace iron
