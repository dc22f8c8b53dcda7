/*
 * Turns SDL events into the engine's input events, appending to the caller's list and leaving what
 * is already there. Positions come out in drawable pixels with y growing upward, so SetSurface has
 * to be called whenever the window or drawable changes size. Between events it remembers the open
 * controllers, the fingers now down and an optional key map. The map applies to keys and pad
 * buttons, not to the mouse, touches or pad axes. Events with no engine counterpart add nothing.
 */
#include "app/EventTranslator.h"

#include <SDL.h>

#include <algorithm>

namespace iron {

namespace {

struct KeyPair {
  SDL_Scancode scancode;
  KeyCode key;
};

// Keys outside the runs that KeyAt computes by offset. A key found in neither place becomes None
// and is dropped.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_SPACE, KeyCode::Space},         {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},       {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter}, {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},   {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},  {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},       {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},      {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
};

// The position in this table is used directly as a PadButton value, so the order must match that
// enum.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// Right only where both enums run in the same order without gaps: scancode C is 2 past A, so it
// gives KeyCode::A + 2.
KeyCode Offset(KeyCode first, int by) {
  return static_cast<KeyCode>(static_cast<int>(first) + by);
}

// The engine's order differs from SDL's, which numbers middle 2 and right 3. Extra buttons give -1
// and are ignored.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

EventTranslator::~EventTranslator() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

void EventTranslator::SetSurface(int windowWidth, int windowHeight, int drawableWidth,
                                 int drawableHeight) {
  // At least 1 on each side, because FromWindow divides by the window size and a window can report
  // 0.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

// Scancodes name positions, not letters, so controls keep their place on any layout: the key right
// of Tab is Q here even on a French keyboard, where it is labelled A.
KeyCode EventTranslator::KeyAt(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return Offset(KeyCode::A, scancode - SDL_SCANCODE_A);
  }
  // SDL orders the digit row 1..9 then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return Offset(KeyCode::Alpha1, scancode - SDL_SCANCODE_1);
  }
  if (scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return Offset(KeyCode::F1, scancode - SDL_SCANCODE_F1);
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.scancode == scancode) return pair.key;
  }
  return KeyCode::None;
}

int EventTranslator::PadButtonOf(int sdlButton) {
  for (int i = 0; i < static_cast<int>(std::size(kPadButtons)); ++i) {
    if (kPadButtons[i] == sdlButton) return i;
  }
  return -1;
}

Vector2 EventTranslator::FromWindow(float x, float y) const {
  // Window units are scaled to pixels, then y is flipped. With a 1280x720 window on a 2560x1440
  // drawable, the mouse at (0, 0) becomes (1, 1439).
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  // Pixel centres: the top-left pixel of the window is (0.5, height - 0.5) on screen.
  return {(x + 0.5f) * sx, static_cast<float>(drawableHeight_) - (y + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from its top-left, so no window size is needed:
// (0.5, 0.25) on a 1000x800 drawable is (500, 600).
Vector2 EventTranslator::FromTouch(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

// Gives a finger a small pointer number that it keeps until lifted. Only a press may add one;
// otherwise an unknown finger gives -1.
int EventTranslator::FingerPointer(std::int64_t finger, bool pressing) {
  for (const auto& [id, pointer] : fingers_) {
    if (id == finger) return pointer;
  }
  if (!pressing) return -1;
  int pointer = 0;
  // Takes the lowest free number. With 0 and 1 down, lifting 0 and touching again reuses 0, while
  // the other finger stays 1.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& f) { return f.second == pointer; })) {
    ++pointer;
  }
  fingers_.emplace_back(finger, pointer);
  return pointer;
}

void EventTranslator::ReleaseFinger(std::int64_t finger) {
  std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
}

void EventTranslator::TranslateAxis(int sdlAxis, int value, std::vector<InputEvent>& out) const {
  // SDL's range is -32768 to 32767, so full negative comes out just past -1 and is clamped.
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out.push_back(InputEvent::Pad(PadAxis::LeftX, v)); break;
    // SDL's sticks point down for positive y; the engine's point up.
    case SDL_CONTROLLER_AXIS_LEFTY: out.push_back(InputEvent::Pad(PadAxis::LeftY, -v)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: out.push_back(InputEvent::Pad(PadAxis::RightX, v)); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: out.push_back(InputEvent::Pad(PadAxis::RightY, -v)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // Triggers rest at 0 and have no negative side, so anything below is cut off.
      out.push_back(InputEvent::Pad(PadAxis::LeftTrigger, std::max(0.0f, v)));
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out.push_back(InputEvent::Pad(PadAxis::RightTrigger, std::max(0.0f, v)));
      break;
    default: break;
  }
}

void EventTranslator::PadAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  // The device index can shift as pads come and go; the instance id stays with this pad, and
  // removal events name it.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  for (const Pad& pad : pads_) {
    if (pad.instance == instance) {
      SDL_GameControllerClose(controller);  // SDL reports pads present at start twice
      return;
    }
  }
  pads_.push_back({instance, controller});
}

// A pad that was never opened here is ignored. For a known one, every axis is sent as 0 and every
// button as released.
void EventTranslator::PadRemoved(std::int32_t instance, std::vector<InputEvent>& out) {
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [&](const Pad& pad) { return pad.instance == instance; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  // A pad pulled out mid-press must not leave the robot running.
  for (int axis = 0; axis < static_cast<int>(kPadAxisCount); ++axis) {
    out.push_back(InputEvent::Pad(static_cast<PadAxis>(axis), 0.0f));
  }
  for (int b = 0; b < static_cast<int>(std::size(kPadButtons)); ++b) {
    out.push_back(InputEvent::Pad(static_cast<PadButton>(b), false));
  }
}

KeyCode EventTranslator::Mapped(KeyCode key) const {
  // None is returned before the lookup. Other codes index the map by their numeric value.
  if (!hasKeyMap_ || !keyMapEnabled_ || key == KeyCode::None) return key;
  return keyMap_[static_cast<std::size_t>(key)];
}

void EventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat in SDL; dropping repeats leaves one press and one release.
      if (e.key.repeat != 0) return;
      // Translated by position first, then remapped, so a map entry of None silences the key.
      const KeyCode key = Mapped(KeyAt(e.key.keysym.scancode));
      if (key != KeyCode::None) out.push_back(InputEvent::Key(key, e.type == SDL_KEYDOWN));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger already came as a touch
      out.push_back(InputEvent::MouseMove(
          FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // As with motion, SDL also makes mouse clicks out of touches; passing them on would press
      // twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const int button = MouseButtonIndex(e.button.button);
      if (button < 0) return;
      out.push_back(InputEvent::MouseButton(
          button, e.type == SDL_MOUSEBUTTONDOWN,
          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
      return;
    }
    case SDL_MOUSEWHEEL: {
      // Flipped means the system has reversed the wheel, so the sign is turned back to the
      // physical direction.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.push_back(InputEvent::MouseScroll(
          Vector2(static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip)));
      return;
    }
    case SDL_FINGERDOWN: {
      const int pointer = FingerPointer(e.tfinger.fingerId, true);
      out.push_back(InputEvent::TouchDown(pointer, FromTouch(e.tfinger.x, e.tfinger.y)));
      return;
    }
    case SDL_FINGERMOTION: {
      const int pointer = FingerPointer(e.tfinger.fingerId, false);
      if (pointer >= 0) {
        out.push_back(InputEvent::TouchMove(pointer, FromTouch(e.tfinger.x, e.tfinger.y)));
      }
      return;
    }
    case SDL_FINGERUP: {
      const int pointer = FingerPointer(e.tfinger.fingerId, false);
      // Focus loss empties the finger table, so a lift arriving after it finds no pointer and
      // sends nothing.
      if (pointer < 0) return;
      out.push_back(InputEvent::TouchUp(pointer, FromTouch(e.tfinger.x, e.tfinger.y)));
      // Freed after the event has been made; from here the number can go to the next finger.
      ReleaseFinger(e.tfinger.fingerId);
      return;
    }
    case SDL_CONTROLLERAXISMOTION:
      TranslateAxis(e.caxis.axis, e.caxis.value, out);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int button = PadButtonOf(e.cbutton.button);
      if (button < 0) return;
      const KeyCode key = Mapped(KeyOf(static_cast<PadButton>(button)));
      // A button remapped to a code outside the joystick range sends nothing.
      if (key < KeyCode::JoystickButton0 || key >= KeyCode::Count) return;
      InputEvent event = InputEvent::Pad(static_cast<PadButton>(button), e.type == SDL_CONTROLLERBUTTONDOWN);
      // The event keeps the physical button but carries the remapped key.
      event.key = key;
      out.push_back(event);
      return;
    }
    // SDL uses the same field for two things: a device index when a pad is added, an instance id
    // when it is removed.
    case SDL_CONTROLLERDEVICEADDED: PadAdded(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(e.cdevice.which, out); return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Fingers lifted while away never report it.
        fingers_.clear();
        out.push_back(InputEvent::LostFocus());
      }
      return;
    default: return;
  }
}

}  // namespace iron
