/*
 * Each frame, a fresh press of either bound key presses the Button on the same object, provided
 * that button exists and is interactable.
 */
#include "scenes/gameplay/KeyButton.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace iron {

void KeyButton::Update() {
  const bool pressed = (key != KeyCode::None && Input::GetKeyDown(key)) ||
                       (padKey != KeyCode::None && Input::GetKeyDown(padKey));
  if (!pressed) return;
  if (Button* button = GetComponent<Button>(); button != nullptr && button->interactable) {
    button->Press();
  }
}

}  // namespace iron
