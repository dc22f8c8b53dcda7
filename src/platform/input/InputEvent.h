// InputEvent: one thing a device did, as the front end (or a test, or the headless runner)
// reports it. Positions are pixels from the bottom left of the screen.
#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace iron {

struct InputEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,  // button 0 left, 1 right, 2 middle
    MouseButtonUp,
    MouseScroll,
    TouchDown,  // pointerId is the finger
    TouchMove,
    TouchUp,
    TouchCancel,
    PadAxis,  // axis and value (sticks -1..1 with +y up, triggers 0..1)
    PadButtonDown,
    PadButtonUp,
    FocusLost,  // every key, button and touch is let go
  };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  int button = 0;
  int pointerId = 0;
  Vector2 position;
  Vector2 scroll;
  PadAxis axis = PadAxis::LeftX;
  float value = 0;

  static InputEvent Key(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = key;
    return e;
  }
  static InputEvent MouseMove(Vector2 position) {
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = position;
    return e;
  }
  static InputEvent MouseButton(int button, bool down, Vector2 position) {
    InputEvent e;
    e.type = down ? Type::MouseButtonDown : Type::MouseButtonUp;
    e.button = button;
    e.position = position;
    return e;
  }
  static InputEvent MouseScroll(Vector2 delta) {
    InputEvent e;
    e.type = Type::MouseScroll;
    e.scroll = delta;
    return e;
  }
  static InputEvent TouchDown(int finger, Vector2 position) {
    return Touch(Type::TouchDown, finger, position);
  }
  static InputEvent TouchMove(int finger, Vector2 position) {
    return Touch(Type::TouchMove, finger, position);
  }
  static InputEvent TouchUp(int finger, Vector2 position) {
    return Touch(Type::TouchUp, finger, position);
  }
  static InputEvent TouchCancel(int finger) { return Touch(Type::TouchCancel, finger, {}); }
  static InputEvent Pad(PadAxis axis, float value) {
    InputEvent e;
    e.type = Type::PadAxis;
    e.axis = axis;
    e.value = value;
    return e;
  }
  static InputEvent Pad(PadButton button, bool down) {
    InputEvent e;
    e.type = down ? Type::PadButtonDown : Type::PadButtonUp;
    e.key = KeyOf(button);
    return e;
  }
  static InputEvent LostFocus() {
    InputEvent e;
    e.type = Type::FocusLost;
    return e;
  }

 private:
  static InputEvent Touch(Type type, int finger, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.pointerId = finger;
    e.position = position;
    return e;
  }
};

}  // namespace iron
