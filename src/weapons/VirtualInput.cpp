/*
 * Answers queries by name from two sources, the registered on-screen button first and then the
 * touch input. Each name has one entry, held through a Ref, so a button that is gone reads as null
 * and the query falls through.
 */
#include "weapons/VirtualInput.h"

#include "platform/packages/TouchInput.h"
#include "platform/services/Debug.h"
#include "weapons/VirtualButton.h"

namespace iron {

// Being local to the function, the list is built on first use, whatever order other static objects
// start in.
std::vector<std::pair<std::string, Ref<VirtualButton>>>& VirtualInput::Buttons() {
  static std::vector<std::pair<std::string, Ref<VirtualButton>>> buttons;
  return buttons;
}

void VirtualInput::Register(std::string_view name, VirtualButton* button) {
  if (name.empty()) {
    Debug::LogWarning("A virtual button without an input name was not registered");
    return;
  }
  auto& buttons = Buttons();
  for (auto& [known, ref] : buttons) {
    if (known == name) {
      // Replacing the entry keeps names unique, which Find relies on when it stops at the first
      // match.
      ref = button;
      return;
    }
  }
  buttons.emplace_back(std::string(name), Ref<VirtualButton>(button));
}

VirtualButton* VirtualInput::Find(std::string_view name) {
  for (auto& [known, ref] : Buttons()) {
    if (known == name) return ref.get();
  }
  return nullptr;
}

bool VirtualInput::GetButton(std::string_view name) {
  const VirtualButton* button = Find(name);
  if (button && button->Held()) return true;
  return TouchInput::HasButton(name) && TouchInput::GetButton(name);
}

bool VirtualInput::GetButtonDown(std::string_view name) {
  const VirtualButton* button = Find(name);
  if (button && button->Down()) return true;
  return TouchInput::HasButton(name) && TouchInput::GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(std::string_view name) {
  const VirtualButton* button = Find(name);
  if (button && button->Up()) return true;
  return TouchInput::HasButton(name) && TouchInput::GetButtonUp(name);
}

void VirtualInput::Clear() { Buttons().clear(); }

}  // namespace iron
