/*
 * Turns a key code into its display name by using the code's integer value as an index into a
 * fixed table. The table follows the declaration order of the KeyCode enum, so a key added to or
 * moved in the enum needs the same change at the same place here, or the names after it shift.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace iron {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "KeypadEnter",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3",
    "JoystickButton4", "JoystickButton5", "JoystickButton6", "JoystickButton7",
    "JoystickButton8", "JoystickButton9", "JoystickButton10", "JoystickButton11",
    "JoystickButton12", "JoystickButton13", "JoystickButton14", "JoystickButton15",
};
// clang-format on

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  // A negative code wraps to a huge unsigned index, so the single upper-bound test below rejects
  // it as well as Count and beyond.
  const auto index = static_cast<std::size_t>(key);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

}  // namespace iron
