// Input: keys, mouse, touches, the game pad, and the named axes and buttons the game polls.
// An engine-wide system: at the start of every frame it takes that frame's events from its
// source (the InputQueue the front end fills, or a scripted source) and works out what went
// down, what is held and what came up, so every script sees the same answers all frame.
//
// Named axes: "Horizontal" (A/D, left/right arrows, left stick x) and "Vertical" (S/W,
// down/up arrows, left stick y) move toward the pressed direction at 3 units a second, fall
// back to 0 at 3 a second, and snap through 0 when reversed; a stick beyond its dead zone
// wins over a smaller key value. "Mouse X" / "Mouse Y" are the mouse motion of the frame
// (0.1 per pixel), "Mouse ScrollWheel" the wheel. Named buttons: "Jump" (Space, pad A),
// "Fire1" (Left Ctrl, left mouse), "Fire2" (Left Alt, right mouse), "Fire3" (Left Shift,
// middle mouse), "Submit" (Return, keypad Enter, pad A), "Cancel" (Escape, pad B).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/input/InputSource.h"

namespace iron {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// A pointer's press, motion and release in this frame, for the event system. The mouse's left
// button is pointer kMousePointerId; each finger is its own pointer.
struct PointerInput {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Move;
  int pointerId = 0;
  Vector2 position;
};

class Input : public FrameSystem {
 public:
  static constexpr int kMousePointerId = -1;
  struct AxisSetup;  // the table of named axes, in Input.cpp

  Input();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  static Vector2 MouseDelta();
  static Vector2 MouseScrollDelta();

  static int TouchCount();
  // A copy of the touch at `index` in TouchCount(); a default touch (logged) when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();

  // The pad's axis value: sticks -1..1 (+y up), triggers 0..1; no dead zone applied.
  static float GetPadAxis(PadAxis axis);

  // Unknown names read 0 / false and are logged once each.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static const std::vector<PointerInput>& PointerEvents();

  // The queue the engine starts with: the front end pushes device events here.
  static InputQueue& Queue();
  // Replaces where events come from (null: back to the queue).
  static void SetSource(std::shared_ptr<InputSource> source);

  static Input& Instance();

  // The player's look: "Mouse X" and "Mouse Y" are multiplied by these (a negative y turns
  // the vertical look over). 1, 1 by default.
  static void SetLookScale(Vector2 scale);
  static Vector2 LookScale();

  void FrameStart() override;

 private:
  struct AxisState {
    const AxisSetup* setup;
    float value = 0;  // the smoothed key value
  };
  struct ButtonSetup {
    std::string_view name;
    std::array<KeyCode, 3> keys;
  };

  void BeginFrame();
  void Apply(const InputEvent& e);
  void Press(KeyCode key);
  void Release(KeyCode key);
  void SetTouch(int finger, Vector2 position, TouchPhase phase);
  void LetGoOfEverything();
  void UpdateTriggerButton(PadAxis axis);
  void UpdateAxes(float dt);
  float AxisValue(const AxisState& axis, bool raw) const;
  float KeyDirection(const AxisSetup& setup) const;
  float StickValue(const AxisSetup& setup) const;
  const AxisState* FindAxis(std::string_view name) const;
  const ButtonSetup* FindButton(std::string_view name) const;
  void WarnUnknown(std::string_view kind, std::string_view name) const;
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  bool KeyIn(const std::array<bool, kKeyCodeCount>& set, KeyCode key) const;

  std::array<bool, kKeyCodeCount> held_{};
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> up_{};
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 lookScale_{1, 1};
  Vector2 scroll_;
  std::vector<Touch> touches_;
  std::vector<PointerInput> pointerEvents_;
  std::array<float, kPadAxisCount> pad_{};
  std::vector<AxisState> axes_;
  std::vector<InputEvent> events_;
  InputQueue queue_;
  std::shared_ptr<InputSource> source_;
  mutable std::vector<std::string> warned_;
};

}  // namespace iron
