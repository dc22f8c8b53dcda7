// TouchInput: the named virtual axes and buttons of the on-screen controls, and key queries,
// that the game polls by name. On-screen controls (TouchJoystick, TouchPad, TouchButton) feed
// them; on desktop the same names are fed from keyboard, mouse and game pad too, so every
// control works without a touch screen. An engine-wide system.
//
// Registered from the start, with what feeds them on desktop:
//   "Horizontal", "Joystick Move X"  A/D, arrows, left stick (the smoothed "Horizontal" axis)
//   "Vertical", "Joystick Move Y"    S/W, arrows, left stick (the smoothed "Vertical" axis)
//   "Mouse X", "Mouse Y"             mouse motion while the right button is held, right stick
//   "Jump"                           Space, pad A
//   "Sprint"                         Left Shift, pad left shoulder
//   "Fire"                           left mouse button pressed off the user interface,
//                                    Left Ctrl, pad right trigger or right shoulder
//   "Zoom"                           Z, pad left trigger
//   "Brake"                          Space, pad B (a vehicle's handbrake)
//   keys E, F, J, P, C               the keyboard key, or pad Y, B, A, X, right-stick press
//
// A virtual button's press is reported by GetButtonDown during the frame it happens in (a
// press between frames: during the next frame), its release by GetButtonUp the same way, so
// a tap shorter than a frame still reads as one down and one up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/input/KeyCode.h"

namespace iron {

class TouchInput final : public FrameSystem {
 public:
  // Held now, went down this frame, came up this frame.
  enum class Query { Held, Down, Up };

  TouchInput();

  // Adding a name twice is harmless.
  static void RegisterAxis(std::string_view name);
  static void RegisterButton(std::string_view name);
  static bool HasAxis(std::string_view name);
  static bool HasButton(std::string_view name);

  // What on-screen controls call. Names not registered are registered on first use.
  static void SetAxis(std::string_view name, float value);
  // Adds to the axis for this frame only (a touch pad's motion); it reads 0 again next frame.
  static void AddAxisDelta(std::string_view name, float delta);
  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);
  static void SetKeyDown(KeyCode key);
  static void SetKeyUp(KeyCode key);

  // What the game polls. Unknown names read 0 / false and are logged once each.
  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  static TouchInput& Instance();

  void FrameStart() override { inFrame_ = true; }
  void EndOfFrame() override { inFrame_ = false; }

 private:
  struct Axis {
    std::string name;
    float value = 0;
    float delta = 0;
    std::uint64_t deltaFrame = 0;
  };
  // A pressable thing: a named button or a key.
  struct Press {
    int holders = 0;
    std::uint64_t downFrame = 0;
    std::uint64_t upFrame = 0;
  };
  struct Button {
    std::string name;
    Press press;
  };

  Axis* FindAxis(std::string_view name, bool warn);
  Button* FindButton(std::string_view name, bool warn);
  Press* KeyPress(KeyCode key);
  std::uint64_t ReportFrame() const;
  void Down(Press& press);
  void Up(Press& press);
  void Warn(std::string_view kind, std::string_view name);
  static bool Reads(const Press& press, Query query);
  float DesktopAxis(std::string_view name) const;
  bool DesktopButton(std::string_view name, Query query) const;
  static bool DesktopKey(KeyCode key, Query query);

  std::vector<Axis> axes_;
  std::vector<Button> buttons_;
  std::vector<std::pair<KeyCode, Press>> keys_;
  std::vector<std::string> warned_;
  bool inFrame_ = false;
};

}  // namespace iron
