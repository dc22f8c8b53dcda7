#include "player/JoystickFire.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace iron::JoyPad::Input {

void JoystickFire::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

// A button hidden with its panel gets no pointer-up: it lets go here instead of firing on.
void JoystickFire::OnDisable() { _fire = false; }

void JoystickFire::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void JoystickFire::OnPointerDown(PointerEventData&) { _fire = true; }

void JoystickFire::OnPointerUp(PointerEventData&) { _fire = false; }

}  // namespace iron::JoyPad::Input
