/*
 * Turns the device events of a frame into state that scripts poll through static calls on the
 * engine's one instance. FrameStart drives it: per-frame state is cleared, the source hands over
 * its events, Apply folds them in one by one, then the smoothed axes advance. Keys, mouse buttons,
 * pad buttons and pulled triggers share the held, down and up arrays, so the button and key
 * queries come down to the same lookup. Mouse and touch events also leave a list of pointer events
 * in arrival order. Named axes and buttons are looked up in fixed tables when they are read.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"

namespace iron {

// One row of the axis table. The source decides which fields count: key rows use the key pairs,
// pad axis, gravity, sensitivity and dead zone, while mouse and scroll rows use scale.
struct Input::AxisSetup {
  enum class Source { Keys, MouseX, MouseY, Scroll };
  std::string_view name;
  Source source = Source::Keys;
  std::array<KeyCode, 2> negative{};
  std::array<KeyCode, 2> positive{};
  // -1 means no stick feeds this axis; StickValue tests for it before indexing pad_.
  int padAxis = -1;
  float gravity = 3;
  float sensitivity = 3;
  float deadZone = 0.19f;
  float scale = 1;  // mouse axes: per pixel
};

namespace {

using Setup = Input::AxisSetup;

constexpr float kMouseAxisPerPixel = 0.1f;

// The table is a function-local static because axes_ keeps pointers to its rows, which must stay
// valid as long as the Input does.
const std::array<Setup, 5>& AxisTable() {
  static const std::array<Setup, 5> table = {{
      {"Horizontal",
       Setup::Source::Keys,
       {KeyCode::A, KeyCode::LeftArrow},
       {KeyCode::D, KeyCode::RightArrow},
       static_cast<int>(PadAxis::LeftX)},
      {"Vertical",
       Setup::Source::Keys,
       {KeyCode::S, KeyCode::DownArrow},
       {KeyCode::W, KeyCode::UpArrow},
       static_cast<int>(PadAxis::LeftY)},
      {"Mouse X", Setup::Source::MouseX, {}, {}, -1, 0, 0, 0, kMouseAxisPerPixel},
      {"Mouse Y", Setup::Source::MouseY, {}, {}, -1, 0, 0, 0, kMouseAxisPerPixel},
      {"Mouse ScrollWheel", Setup::Source::Scroll, {}, {}, -1, 0, 0, 0, 1},
  }};
  return table;
}

}  // namespace

Input::Input() {
  for (const AxisSetup& setup : AxisTable()) axes_.push_back({&setup, 0});
}

Input& Input::Instance() { return Engine::Current().GetSystem<Input>(); }

InputQueue& Input::Queue() { return Instance().queue_; }

// A refused scale leaves the previous one in force, since a NaN here would spread to every later
// mouse axis reading. Zero and negative factors are accepted.
void Input::SetLookScale(Vector2 scale) {
  if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) {
    Debug::LogWarning("Input: a look scale that is not a number was refused");
    return;
  }
  Instance().lookScale_ = scale;
}

Vector2 Input::LookScale() { return Instance().lookScale_; }

// Takes effect at the next FrameStart. Events pushed to the queue while another source is set wait
// there, because only the chosen source is collected from.
void Input::SetSource(std::shared_ptr<InputSource> source) {
  Instance().source_ = std::move(source);
}

// ---- the frame ----

void Input::FrameStart() {
  // Must come before the new events are applied, or last frame's presses and releases would be
  // reported again.
  BeginFrame();
  events_.clear();
  InputSource& source = source_ ? *source_ : queue_;
  source.Collect(Time::FrameCount(), events_);
  for (const InputEvent& e : events_) Apply(e);
  // Runs after the events, so a key pressed this frame already moves its axis in the same frame.
  UpdateAxes(Time::UnscaledDeltaTime());
}

// Held keys, pad values and the mouse position carry over from frame to frame; edges, deltas and
// pointer events do not.
void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDelta_ = {};
  scroll_ = {};
  pointerEvents_.clear();
  // A finished touch is dropped here and not when it ends, so scripts get one frame in which to
  // see Ended or Canceled.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

// A repeated key-down for a held key is ignored, so holding a key gives one down edge. A key
// pressed and released within one frame reads as down and up, but not held.
void Input::Press(KeyCode key) {
  const std::size_t i = Index(key);
  if (key == KeyCode::None || i >= kKeyCodeCount || held_[i]) return;
  held_[i] = true;
  down_[i] = true;
}

void Input::Release(KeyCode key) {
  const std::size_t i = Index(key);
  if (i >= kKeyCodeCount || !held_[i]) return;
  held_[i] = false;
  up_[i] = true;
}

void Input::SetTouch(int finger, Vector2 position, TouchPhase phase) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [finger](const Touch& t) { return t.fingerId == finger; });
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return;  // motion of a finger that never touched
    touches_.push_back({finger, position, {}, phase});
    return;
  }
  // Deltas add up over the frame: moves from x 10 to 14 and then to 20 leave a delta of 6 + 4 =
  // 10.
  it->deltaPosition += position - it->position;
  it->position = position;
  // A touch that began this frame keeps saying so until the next frame.
  if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended ||
      phase == TouchPhase::Canceled) {
    // Began followed by Moved in one frame still reads Began, while Began followed by Ended reads
    // Ended, so a quick tap shows up as a single frame of Ended.
    it->phase = phase;
  }
}

// Goes through Release so that held keys also get their up edge. Smoothed axis values are not
// reset: with no key held they fall back to 0 in UpdateAxes.
void Input::LetGoOfEverything() {
  for (std::size_t i = 0; i < kKeyCodeCount; ++i) Release(static_cast<KeyCode>(i));
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Canceled;
    pointerEvents_.push_back({PointerInput::Kind::Cancel, t.fingerId, t.position});
  }
  pointerEvents_.push_back({PointerInput::Kind::Cancel, kMousePointerId, mousePosition_});
  pad_.fill(0);
}

void Input::Apply(const InputEvent& e) {
  using Type = InputEvent::Type;
  // Events that carry a NaN or infinite position are dropped before they reach the accumulated
  // deltas, which could not recover within the frame. A touch cancel skips this test, so the
  // finger is let go whatever its position.
  const bool finite = std::isfinite(e.position.x) && std::isfinite(e.position.y);
  switch (e.type) {
    case Type::KeyDown:
    case Type::PadButtonDown: Press(e.key); return;
    case Type::KeyUp:
    case Type::PadButtonUp: Release(e.key); return;
    case Type::MouseMove:
      if (!finite) return;
      mouseDelta_ += e.position - mousePosition_;
      mousePosition_ = e.position;
      pointerEvents_.push_back({PointerInput::Kind::Move, kMousePointerId, e.position});
      return;
    case Type::MouseButtonDown:
    case Type::MouseButtonUp: {
      if (e.button < 0 || e.button > 2 || !finite) return;
      const bool down = e.type == Type::MouseButtonDown;
      // Relies on the three mouse key codes being consecutive, starting at Mouse0.
      const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button);
      // An event that repeats the button's present state is dropped whole, position included.
      if (down == KeyIn(held_, key)) return;
      // The click's position counts as motion too: a press at x 15 after a move to x 10 adds 5 to
      // the frame's delta.
      mouseDelta_ += e.position - mousePosition_;
      mousePosition_ = e.position;
      down ? Press(key) : Release(key);
      // The right and middle buttons change key state only; pointer events come from the left
      // button.
      if (e.button == 0) {
        pointerEvents_.push_back({down ? PointerInput::Kind::Down : PointerInput::Kind::Up,
                                  kMousePointerId, e.position});
      }
      return;
    }
    case Type::MouseScroll:
      if (std::isfinite(e.scroll.x) && std::isfinite(e.scroll.y)) scroll_ += e.scroll;
      return;
    case Type::TouchDown:
      if (!finite) return;
      SetTouch(e.pointerId, e.position, TouchPhase::Began);
      pointerEvents_.push_back({PointerInput::Kind::Down, e.pointerId, e.position});
      return;
    case Type::TouchMove:
      if (!finite) return;
      SetTouch(e.pointerId, e.position, TouchPhase::Moved);
      pointerEvents_.push_back({PointerInput::Kind::Move, e.pointerId, e.position});
      return;
    case Type::TouchUp:
      if (!finite) return;
      SetTouch(e.pointerId, e.position, TouchPhase::Ended);
      pointerEvents_.push_back({PointerInput::Kind::Up, e.pointerId, e.position});
      return;
    case Type::TouchCancel:
      SetTouch(e.pointerId, e.position, TouchPhase::Canceled);
      pointerEvents_.push_back({PointerInput::Kind::Cancel, e.pointerId, e.position});
      return;
    case Type::PadAxis: {
      // The cast turns a negative axis into a huge index, so the single upper bound check covers
      // both ends.
      const auto axis = static_cast<std::size_t>(e.axis);
      if (axis >= kPadAxisCount || !std::isfinite(e.value)) return;
      pad_[axis] = Mathf::Clamp(e.value, -1.0f, 1.0f);
      // Reads the value just stored in pad_, so it has to follow the assignment.
      UpdateTriggerButton(e.axis);
      return;
    }
    case Type::FocusLost: LetGoOfEverything(); return;
  }
}

// Lets a trigger be polled like a button. Past 0.5 it is pressed, at 0.5 or less released; Press
// and Release ignore repeats, so readings of 0.3, 0.6 and 0.8 give one down edge, at 0.6.
void Input::UpdateTriggerButton(PadAxis axis) {
  constexpr float kPulled = 0.5f;
  if (axis != PadAxis::LeftTrigger && axis != PadAxis::RightTrigger) return;
  const KeyCode key =
      KeyOf(axis == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger);
  pad_[static_cast<std::size_t>(axis)] > kPulled ? Press(key) : Release(key);
}

// ---- axes ----

float Input::KeyDirection(const AxisSetup& setup) const {
  auto any = [this](const std::array<KeyCode, 2>& keys) {
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return KeyIn(held_, k); });
  };
  // Opposite keys cancel out to 0, and two keys for the same direction count once: A with left
  // arrow is still -1.
  return (any(setup.positive) ? 1.0f : 0.0f) - (any(setup.negative) ? 1.0f : 0.0f);
}

// With a dead zone of 0.19, a reading of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and a full push
// still gives 1. The sign is kept, so -0.595 gives -0.5.
float Input::StickValue(const AxisSetup& setup) const {
  if (setup.padAxis < 0) return 0;
  const float v = pad_[static_cast<std::size_t>(setup.padAxis)];
  if (std::fabs(v) < setup.deadZone) return 0;
  // Rescaled past the dead zone, so a stick pushed just beyond it moves slowly, not at 0.19.
  return Mathf::Sign(v) * (std::fabs(v) - setup.deadZone) / (1.0f - setup.deadZone);
}

void Input::UpdateAxes(float dt) {
  for (AxisState& axis : axes_) {
    // Mouse and scroll axes have no state to advance; AxisValue works them out from this frame's
    // motion.
    if (axis.setup->source != AxisSetup::Source::Keys) continue;
    const float target = KeyDirection(*axis.setup);
    if (target == 0) {
      axis.value = Mathf::MoveTowards(axis.value, 0, axis.setup->gravity * dt);
      continue;
    }
    // At 0.6 with the opposite key pressed and dt 0.1, the value drops to 0 and then moves to -0.3
    // in the same frame, rather than easing down from 0.6.
    if (axis.value * target < 0) axis.value = 0;  // reversing snaps through the centre
    axis.value = Mathf::MoveTowards(axis.value, target, axis.setup->sensitivity * dt);
  }
}

float Input::AxisValue(const AxisState& axis, bool raw) const {
  const AxisSetup& setup = *axis.setup;
  switch (setup.source) {
    // The look scale applies to the named axes only; MouseDelta still reports plain pixels. At a
    // look scale of 1, 30 pixels read as 3.
    case AxisSetup::Source::MouseX: return mouseDelta_.x * setup.scale * lookScale_.x;
    case AxisSetup::Source::MouseY: return mouseDelta_.y * setup.scale * lookScale_.y;
    case AxisSetup::Source::Scroll: return scroll_.y * setup.scale;
    case AxisSetup::Source::Keys: break;
  }
  // Raw skips the smoothing of the keys; the stick has its dead zone and rescaling either way.
  const float keys = raw ? KeyDirection(setup) : axis.value;
  const float stick = StickValue(setup);
  // The larger magnitude wins and the two are never added, so key and stick together cannot exceed
  // 1. A tie goes to the keys.
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

// ---- queries ----

bool Input::KeyIn(const std::array<bool, kKeyCodeCount>& set, KeyCode key) const {
  const std::size_t i = Index(key);
  // The range check comes first, guarding the array access. None reads as false, which lets tables
  // use it to fill empty slots.
  return i < kKeyCodeCount && key != KeyCode::None && set[i];
}

bool Input::GetKey(KeyCode key) { return Instance().KeyIn(Instance().held_, key); }
bool Input::GetKeyDown(KeyCode key) { return Instance().KeyIn(Instance().down_, key); }
bool Input::GetKeyUp(KeyCode key) { return Instance().KeyIn(Instance().up_, key); }

// Covers whatever lives in the held array, so mouse buttons, pad buttons and pulled triggers count
// as keys; touches do not.
bool Input::AnyKey() {
  const auto& held = Instance().held_;
  return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}

bool Input::AnyKeyDown() {
  const auto& down = Instance().down_;
  return std::any_of(down.begin(), down.end(), [](bool b) { return b; });
}

namespace {
// An unknown button becomes None, which the key queries answer with false.
KeyCode MouseKey(int button) {
  if (button < 0 || button > 2) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
}  // namespace

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vector2 Input::MousePosition() { return Instance().mousePosition_; }
Vector2 Input::MouseDelta() { return Instance().mouseDelta_; }
Vector2 Input::MouseScrollDelta() { return Instance().scroll_; }

int Input::TouchCount() { return static_cast<int>(Instance().touches_.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Instance().touches_;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                    std::to_string(touches.size()) + " touches)");
    return {};
  }
  return touches[static_cast<std::size_t>(index)];
}

// This is the live list, which the next FrameStart changes; copy what must outlast the frame.
const std::vector<Touch>& Input::Touches() { return Instance().touches_; }

float Input::GetPadAxis(PadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < kPadAxisCount ? Instance().pad_[i] : 0.0f;
}

const std::vector<PointerInput>& Input::PointerEvents() { return Instance().pointerEvents_; }

// The kind is part of the remembered key, so one name missing both as an axis and as a button is
// logged once for each.
void Input::WarnUnknown(std::string_view kind, std::string_view name) const {
  const std::string key = std::string(kind) + ":" + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogError(std::string(kind) + " \"" + std::string(name) + "\" is not set up");
}

// Names must match exactly, including case.
const Input::AxisState* Input::FindAxis(std::string_view name) const {
  for (const AxisState& axis : axes_) {
    if (axis.setup->name == name) return &axis;
  }
  WarnUnknown("Input axis", name);
  return nullptr;
}

const Input::ButtonSetup* Input::FindButton(std::string_view name) const {
  static const std::array<ButtonSetup, 6> table = {{
      {"Jump", {KeyCode::Space, KeyOf(PadButton::A), KeyCode::None}},
      {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::None}},
      {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::None}},
      {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2, KeyCode::None}},
      {"Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyOf(PadButton::A)}},
      {"Cancel", {KeyCode::Escape, KeyOf(PadButton::B), KeyCode::None}},
  }};
  for (const ButtonSetup& b : table) {
    if (b.name == name) return &b;
  }
  WarnUnknown("Input button", name);
  return nullptr;
}

float Input::GetAxis(std::string_view name) {
  const AxisState* axis = Instance().FindAxis(name);
  return axis != nullptr ? Instance().AxisValue(*axis, false) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
  const AxisState* axis = Instance().FindAxis(name);
  return axis != nullptr ? Instance().AxisValue(*axis, true) : 0.0f;
}

namespace {
template <class Set>
bool AnyKeyOf(const std::array<KeyCode, 3>& keys, Set&& in) {
  return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return in(k); });
}
}  // namespace

bool Input::GetButton(std::string_view name) {
  const ButtonSetup* b = Instance().FindButton(name);
  return b != nullptr && AnyKeyOf(b->keys, [](KeyCode k) { return GetKey(k); });
}

// Edges are judged key by key: with Space already held, pressing pad A makes "Jump" read as down
// again.
bool Input::GetButtonDown(std::string_view name) {
  const ButtonSetup* b = Instance().FindButton(name);
  return b != nullptr && AnyKeyOf(b->keys, [](KeyCode k) { return GetKeyDown(k); });
}

// True as soon as one of the keys comes up, even if another still holds the button, so GetButton
// may be true in the same frame.
bool Input::GetButtonUp(std::string_view name) {
  const ButtonSetup* b = Instance().FindButton(name);
  return b != nullptr && AnyKeyOf(b->keys, [](KeyCode k) { return GetKeyUp(k); });
}

}  // namespace iron
