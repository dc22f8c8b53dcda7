/*
 * Keeps the on-screen state of axes, buttons and keys in lists searched by name or code, and
 * answers polls from it. Feeding calls change holder counts and values and stamp them with a frame
 * number; polls compare the stamps with the current frame, so nothing has to be cleared between
 * frames. Desktop devices are not copied into this state: a poll asks Input directly when the
 * on-screen side has nothing to report. FrameStart and EndOfFrame set the flag that decides which
 * frame a press or delta is stamped with.
 */
#include "platform/packages/TouchInput.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Debug.h"
#include "platform/ui/EventSystem.h"

namespace iron {

namespace {

constexpr std::array<std::string_view, 6> kDefaultAxes = {
    "Horizontal", "Vertical", "Joystick Move X", "Joystick Move Y", "Mouse X", "Mouse Y"};
constexpr std::array<std::string_view, 5> kDefaultButtons = {"Jump", "Sprint", "Fire", "Zoom",
                                                           "Brake"};

// A full right stick turns the view as fast as ten pixels of mouse motion a frame.
constexpr float kStickLook = 1.0f;
struct DesktopButtonSetup {
  std::string_view name;
  // Spare slots hold None, which KeyReads answers with false for every query.
  std::array<KeyCode, 3> keys;
  bool leftMouse;
};

constexpr std::array<DesktopButtonSetup, 5> kDesktopButtons = {{
    {"Jump", {KeyCode::Space, KeyOf(PadButton::A), KeyCode::None}, false},
    {"Sprint", {KeyCode::LeftShift, KeyOf(PadButton::LeftShoulder), KeyCode::None}, false},
    {"Fire",
     {KeyCode::LeftControl, KeyOf(PadButton::RightShoulder), KeyOf(PadButton::RightTrigger)},
     true},
    {"Zoom", {KeyCode::Z, KeyOf(PadButton::LeftTrigger), KeyCode::None}, false},
    // A car's handbrake shares Space with the robot's jump: only one form is driven at a time.
    {"Brake", {KeyCode::Space, KeyOf(PadButton::B), KeyCode::None}, false},
}};

// Pad buttons that also answer for a key polled by code. They overlap the named buttons above: pad
// A reads as both "Jump" and key J.
constexpr std::array<std::pair<KeyCode, PadButton>, 5> kPadKeys = {{
    {KeyCode::E, PadButton::Y},
    {KeyCode::F, PadButton::B},
    {KeyCode::J, PadButton::A},
    {KeyCode::P, PadButton::X},
    {KeyCode::C, PadButton::RightStick},
}};

}  // namespace

TouchInput::TouchInput() {
  // Input must run first in every frame, so it has to exist before this system does.
  if (Engine::HasCurrent()) Engine::Current().GetSystem<Input>();
  for (std::string_view name : kDefaultAxes) axes_.push_back({std::string(name)});
  for (std::string_view name : kDefaultButtons) buttons_.push_back({std::string(name), {}});
}

TouchInput& TouchInput::Instance() { return Engine::Current().GetSystem<TouchInput>(); }

// ---- registry ----

void TouchInput::Warn(std::string_view kind, std::string_view name) {
  // The kind is part of the key, so an axis and a button sharing one unknown name are each logged
  // once.
  const std::string key = std::string(kind) + ":" + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogError("Touch input " + std::string(kind) + " \"" + std::string(name) +
                  "\" is not registered");
}

TouchInput::Axis* TouchInput::FindAxis(std::string_view name, bool warn) {
  for (Axis& a : axes_) {
    if (a.name == name) return &a;
  }
  if (warn) Warn("axis", name);
  return nullptr;
}

TouchInput::Button* TouchInput::FindButton(std::string_view name, bool warn) {
  for (Button& b : buttons_) {
    if (b.name == name) return &b;
  }
  if (warn) Warn("button", name);
  return nullptr;
}

// Finds the key's record or adds an idle one, so it does not return null, even for a key that is
// only queried. The pointer goes into a vector: use it before another key is added, which may move
// the records.
TouchInput::Press* TouchInput::KeyPress(KeyCode key) {
  for (auto& [k, press] : keys_) {
    if (k == key) return &press;
  }
  keys_.push_back({key, {}});
  return &keys_.back().second;
}

void TouchInput::RegisterAxis(std::string_view name) {
  TouchInput& self = Instance();
  if (self.FindAxis(name, false) == nullptr) self.axes_.push_back({std::string(name)});
}

void TouchInput::RegisterButton(std::string_view name) {
  TouchInput& self = Instance();
  if (self.FindButton(name, false) == nullptr) self.buttons_.push_back({std::string(name), {}});
}

bool TouchInput::HasAxis(std::string_view name) {
  return Instance().FindAxis(name, false) != nullptr;
}
bool TouchInput::HasButton(std::string_view name) {
  return Instance().FindButton(name, false) != nullptr;
}

// ---- fed by the controls ----

std::uint64_t TouchInput::ReportFrame() const {
  // Between frames the current count belongs to a frame whose polls are over. A press arriving
  // after frame 41 has ended is stamped 42, so GetButtonDown sees it once the count reaches 42.
  return inFrame_ ? Time::FrameCount() : Time::FrameCount() + 1;
}

// Several controls may hold the same button or key. With two holding "Jump", the second press only
// raises the count to 2, and the first release leaves it held at 1; just the changes from 0 to 1
// and back to 0 are stamped as down and up.
void TouchInput::Down(Press& press) {
  if (++press.holders == 1) press.downFrame = ReportFrame();
}

void TouchInput::Up(Press& press) {
  // An up without a down is dropped. A count of -1 would make the next press reach 0 instead of 1,
  // losing its down stamp.
  if (press.holders == 0) return;
  if (--press.holders == 0) press.upFrame = ReportFrame();
}

void TouchInput::SetAxis(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    Debug::LogError("Touch input axis \"" + std::string(name) +
                    "\": a value that is not a finite number was refused");
    return;
  }
  // Registering first guarantees that the lookup below finds the axis. The value then lasts until
  // the next SetAxis, unlike a delta.
  RegisterAxis(name);
  Instance().FindAxis(name, false)->value = value;
}

void TouchInput::AddAxisDelta(std::string_view name, float delta) {
  if (!std::isfinite(delta)) return;
  RegisterAxis(name);
  TouchInput& self = Instance();
  Axis* axis = self.FindAxis(name, false);
  const std::uint64_t frame = self.ReportFrame();
  // The first delta for a new frame discards the old total, and later ones add to it: 0.3 and then
  // 0.2 in one frame read as 0.5.
  if (axis->deltaFrame != frame) {
    axis->delta = 0;
    axis->deltaFrame = frame;
  }
  axis->delta += delta;
}

void TouchInput::SetButtonDown(std::string_view name) {
  RegisterButton(name);
  TouchInput& self = Instance();
  self.Down(self.FindButton(name, false)->press);
}

void TouchInput::SetButtonUp(std::string_view name) {
  TouchInput& self = Instance();
  // Unlike the down call, this does not register an unknown name: there is no hold to give back.
  if (Button* b = self.FindButton(name, false)) self.Up(b->press);
}

void TouchInput::SetKeyDown(KeyCode key) {
  if (key == KeyCode::None) return;
  TouchInput& self = Instance();
  self.Down(*self.KeyPress(key));
}

void TouchInput::SetKeyUp(KeyCode key) {
  if (key == KeyCode::None) return;
  TouchInput& self = Instance();
  self.Up(*self.KeyPress(key));
}

// ---- desktop ----

namespace {
bool KeyReads(KeyCode key, TouchInput::Query query) {
  if (key == KeyCode::None) return false;
  switch (query) {
    case TouchInput::Query::Held: return Input::GetKey(key);
    case TouchInput::Query::Down: return Input::GetKeyDown(key);
    case TouchInput::Query::Up: return Input::GetKeyUp(key);
  }
  return false;
}
}  // namespace

bool TouchInput::DesktopKey(KeyCode key, Query query) {
  if (KeyReads(key, query)) return true;
  for (const auto& [k, pad] : kPadKeys) {
    if (k == key && KeyReads(KeyOf(pad), query)) return true;
  }
  return false;
}

bool TouchInput::DesktopButton(std::string_view name, Query query) const {
  for (const DesktopButtonSetup& setup : kDesktopButtons) {
    if (setup.name != name) continue;
    for (KeyCode key : setup.keys) {
      if (KeyReads(key, query)) return true;
    }
    // Reached when none of the keys matched, so the mouse has the last word, and only for a setup
    // that uses it.
    if (!setup.leftMouse || !KeyReads(KeyCode::Mouse0, query)) return false;
    // A click on the user interface is the interface's, not the game's.
    const EventSystem* events = EventSystem::Current();
    return events == nullptr || !events->IsPointerOverUi(Input::kMousePointerId);
  }
  return false;
}

float TouchInput::DesktopAxis(std::string_view name) const {
  if (name == "Horizontal" || name == "Joystick Move X") return Input::GetAxis("Horizontal");
  if (name == "Vertical" || name == "Joystick Move Y") return Input::GetAxis("Vertical");
  const bool looking = Input::GetMouseButton(1);
  // The stick looks at the player's mouse speed and the same way up as the mouse.
  const Vector2 scale = Input::LookScale();
  // Mouse and stick add up. The mouse part needs the right button held, while the stick part
  // counts at all times.
  if (name == "Mouse X") {
    return (looking ? Input::GetAxis("Mouse X") : 0.0f) +
           Input::GetPadAxis(PadAxis::RightX) * kStickLook * scale.x;
  }
  if (name == "Mouse Y") {
    return (looking ? Input::GetAxis("Mouse Y") : 0.0f) +
           Input::GetPadAxis(PadAxis::RightY) * kStickLook * scale.y;
  }
  return 0;
}

// ---- polled by the game ----

bool TouchInput::Reads(const Press& press, Query query) {
  switch (query) {
    case Query::Held: return press.holders > 0;
    // Edges are compared, not consumed, so every caller in the frame gets the same answer. After a
    // tap that begins and ends within one frame, Held is false while Down and Up are both true.
    case Query::Down: return press.downFrame == Time::FrameCount();
    case Query::Up: return press.upFrame == Time::FrameCount();
  }
  return false;
}

float TouchInput::GetAxis(std::string_view name) {
  TouchInput& self = Instance();
  const Axis* axis = self.FindAxis(name, true);
  if (axis == nullptr) return 0;
  // A delta stamped for another frame counts as 0, which is how a pad's motion ends without anyone
  // resetting it.
  const float delta = axis->deltaFrame == Time::FrameCount() ? axis->delta : 0.0f;
  const float onScreen = axis->value + delta;
  // The on-screen value replaces the desktop one rather than adding to it: 0.5 on screen reads 0.5
  // even with a key held at 1. A stick at rest, or a value and delta that cancel out, leaves the
  // axis to the desktop.
  return onScreen != 0 ? onScreen : self.DesktopAxis(name);
}

bool TouchInput::GetButton(std::string_view name) {
  TouchInput& self = Instance();
  const Button* b = self.FindButton(name, true);
  // The name must be registered even for desktop input: an unknown one gives false before any key
  // is looked at.
  return b != nullptr && (Reads(b->press, Query::Held) || self.DesktopButton(name, Query::Held));
}

bool TouchInput::GetButtonDown(std::string_view name) {
  TouchInput& self = Instance();
  const Button* b = self.FindButton(name, true);
  return b != nullptr && (Reads(b->press, Query::Down) || self.DesktopButton(name, Query::Down));
}

bool TouchInput::GetButtonUp(std::string_view name) {
  TouchInput& self = Instance();
  const Button* b = self.FindButton(name, true);
  return b != nullptr && (Reads(b->press, Query::Up) || self.DesktopButton(name, Query::Up));
}

bool TouchInput::GetKey(KeyCode key) {
  return Reads(*Instance().KeyPress(key), Query::Held) || DesktopKey(key, Query::Held);
}

bool TouchInput::GetKeyDown(KeyCode key) {
  return Reads(*Instance().KeyPress(key), Query::Down) || DesktopKey(key, Query::Down);
}

bool TouchInput::GetKeyUp(KeyCode key) {
  return Reads(*Instance().KeyPress(key), Query::Up) || DesktopKey(key, Query::Up);
}

}  // namespace iron
