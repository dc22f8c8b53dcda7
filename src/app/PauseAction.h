// What Escape does on desktop: the scene's own pause action, as its on-screen buttons offer
// it. With the pause menu open, its "Resume" button; otherwise the "Pause" button, when the
// scene shows one the player could press.
#pragma once

#include <string_view>

namespace iron {

class Scene;
struct InputEvent;

class PauseAction {
 public:
  // Presses the scene's resume or pause button; false when the scene shows neither.
  static bool Press(Scene& scene);
  // Presses it when the event is the pause key (Escape) or the pad's Start as the game reads
  // them, unless the settings panel is taking that key for a binding.
  static bool PressOn(Scene& scene, const InputEvent& event);
  // Whether an object name names that action: "Pause", "PauseButton", "btn_pause" and the like.
  static bool Names(std::string_view objectName, std::string_view action);
};

}  // namespace iron
