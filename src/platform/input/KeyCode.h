// KeyCode: every key, mouse button and game-pad button the engine reports, one flat list so
// that a named button can be bound to any mix of them.
#pragma once

#include <cstddef>
#include <string_view>

namespace iron {

// clang-format off
enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete, KeypadEnter,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,  // left, right, middle
  // Game-pad buttons, in the order of PadButton.
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15,
  Count
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// Game-pad buttons by their place on a standard pad; each is KeyCode::JoystickButton0 + value.
enum class PadButton : int {
  A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  // The triggers, pressed while pulled past half way.
  LeftTrigger, RightTrigger
};
// clang-format on

enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(PadAxis::Count);

constexpr KeyCode KeyOf(PadButton button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) +
                              static_cast<int>(button));
}

// "E", "Space", "Mouse0", "JoystickButton3"; "None" for anything out of range.
std::string_view KeyCodeName(KeyCode key);

}  // namespace iron
