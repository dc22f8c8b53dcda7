// Turns SDL's device events into the engine's input events: keys by their place on the
// keyboard (so W A S D stay under the left hand on any layout), the mouse and fingers as
// pointers in drawable pixels from the bottom left, the game pad's sticks, triggers and
// buttons, and focus loss. Opens game pads as they are plugged in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;
struct _SDL_GameController;

namespace iron {

class EventTranslator {
 public:
  EventTranslator() = default;
  ~EventTranslator();
  EventTranslator(const EventTranslator&) = delete;
  EventTranslator& operator=(const EventTranslator&) = delete;

  // The window's size in its own units and the drawable size in pixels; mouse events come in
  // the first, pointers go out in the second.
  void SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Appends what the event means to the engine (nothing for events that are not input).
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

  // What each key and pad button becomes before the engine sees it (the player's bindings):
  // None drops it. Identity until set; `enabled` false hands keys on as they are.
  void SetKeyMap(const std::array<KeyCode, kKeyCodeCount>& map) { keyMap_ = map, hasKeyMap_ = true; }
  void SetKeyMapEnabled(bool enabled) { keyMapEnabled_ = enabled; }

  // The engine key at an SDL scancode; None for keys the engine does not know.
  static KeyCode KeyAt(int scancode);
  // The engine pad button for an SDL controller button, or -1.
  static int PadButtonOf(int sdlButton);
  int OpenPads() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    std::int32_t instance = -1;
    _SDL_GameController* controller = nullptr;
  };

  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float x, float y) const;
  int FingerPointer(std::int64_t finger, bool pressing);
  void ReleaseFinger(std::int64_t finger);
  void PadAdded(int deviceIndex);
  void PadRemoved(std::int32_t instance, std::vector<InputEvent>& out);
  void TranslateAxis(int sdlAxis, int value, std::vector<InputEvent>& out) const;
  KeyCode Mapped(KeyCode key) const;

  int windowWidth_ = 1, windowHeight_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  // SDL's finger ids are large and reused loosely; pointers get small ids of their own.
  std::vector<std::pair<std::int64_t, int>> fingers_;
  std::vector<Pad> pads_;
  std::array<KeyCode, kKeyCodeCount> keyMap_{};
  bool hasKeyMap_ = false;
  bool keyMapEnabled_ = true;
};

}  // namespace iron
