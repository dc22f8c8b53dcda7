/*
 * Turns a pause key or pad press into a press of a button the scene already shows. PressOn filters
 * the event and calls Press, which searches the active objects for a resume button and then for a
 * pause button, matching them by object name.
 */
#include "app/PauseAction.h"

#include <cctype>
#include <string>

#include "menus/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Button.h"

namespace iron {

namespace {

// Drops everything but letters and digits and lowers the case, so "btn_Pause" becomes "btnpause".
// The casts matter because the cctype functions are undefined for negative char values.
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

bool Pressable(const Button& button) {
  return button.interactable && button.IsActiveAndEnabled() &&
         button.gameObject()->ActiveInHierarchy();
}

// Returns the first match in hierarchy order, or null; hidden or disabled buttons are passed over.
Button* FindShown(Scene& scene, std::string_view action) {
  for (GameObject* root : scene.GetRootGameObjects()) {
    for (Button* button : root->GetComponentsInChildren<Button>()) {
      if (Pressable(*button) && PauseAction::Names(button->gameObject()->name, action)) {
        return button;
      }
    }
  }
  return nullptr;
}

}  // namespace

bool PauseAction::Names(std::string_view objectName, std::string_view action) {
  const std::string name = Folded(objectName);
  const std::string verb = Folded(action);
  return name == verb || name == verb + "button" || name == verb + "btn" ||
         name == "btn" + verb || name == "button" + verb;
}

bool PauseAction::Press(Scene& scene) {
  // Resume goes first, so it wins when both buttons can be pressed.
  Button* button = FindShown(scene, "Resume");
  if (button == nullptr) button = FindShown(scene, "Pause");
  if (button == nullptr) return false;
  button->Press();
  return true;
}

bool PauseAction::PressOn(Scene& scene, const InputEvent& event) {
  if (GameSettings::Capturing()) return false;
  const bool key = event.type == InputEvent::Type::KeyDown && event.key == KeyCode::Escape;
  const bool pad = event.type == InputEvent::Type::PadButtonDown && event.key == KeyOf(PadButton::Start);
  return (key || pad) && Press(scene);
}

}  // namespace iron
