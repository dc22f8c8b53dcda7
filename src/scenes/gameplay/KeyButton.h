// Lets a key and a pad button press an on-screen button, as a click on it would: only while
// the button is on screen and can be pressed, so keys reach what the player sees and no more.
#pragma once

#include "platform/core/Script.h"
#include "platform/input/KeyCode.h"

namespace iron {

class KeyButton : public Script {
 public:
  KeyCode key = KeyCode::None;
  KeyCode padKey = KeyCode::None;  // a pad button's key (KeyOf(PadButton::...))

  void Update() override;
};

}  // namespace iron
