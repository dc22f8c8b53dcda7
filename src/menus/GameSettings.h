// The player's settings, kept in settings.json: music and effects volume, fullscreen, mouse
// speed, inverted look, and the key and the pad button of every action. A value that cannot be
// read (a wrong type, out of range, an unknown key name) is logged and left at its default.
// Sound and look take effect in the engine at once (Apply); the desktop front end follows the
// window setting and turns the bindings into its key map: a bound key acts as the key the
// game reads for that action, and a default key that nothing is bound to any more is quiet.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace iron {

class GameSettings {
 public:
  struct Action {
    const char* name;    // as the settings panel and the help show it
    const char* key;     // its name in settings.json
    KeyCode gameKey;     // the key the game reads for it
    KeyCode gamePad;     // the pad button the game reads for it, None for none
  };
  using KeyMap = std::array<KeyCode, kKeyCodeCount>;

  static constexpr float kMinMouseSpeed = 0.25f;
  static constexpr float kMaxMouseSpeed = 4;

  float musicVolume = 1;
  float effectsVolume = 1;
  bool fullscreen = false;
  float mouseSpeed = 1;
  bool invertLook = false;
  // Per action (in Actions() order): the key and pad button the player uses.
  std::vector<KeyCode> keys;
  std::vector<KeyCode> pads;

  static const std::vector<Action>& Actions();
  // The settings of this run, read from settings.json on first use.
  static GameSettings& Current();
  // Reads them again (after the data directory changed, or in tests).
  static void Reload();

  GameSettings();
  // Keeps the settings in settings.json, applies them and counts a change.
  void Save();
  // Volumes into the mixer, the look into the input (when an engine runs).
  void Apply() const;
  // Changes so far this run: the front end takes up the window and key map when it moves.
  static int Revision();

  // Binds an action's key (or pad button); an action that had it takes the old one instead.
  void BindKey(std::size_t action, KeyCode key);
  void BindPad(std::size_t action, KeyCode button);
  void ResetControls();

  // What each key the front end reads becomes for the game.
  KeyMap GameKeyMap() const;
  // "W", "Space", "Left Ctrl", "pad A"; "-" for none.
  static std::string KeyLabel(KeyCode key);
  // The label of the key bound now to the action kept under `action` ("Car"); "?" for none.
  std::string BoundKeyLabel(std::string_view action) const;
  // One line per action for the help panel: "Jump: Space / pad A".
  std::vector<std::string> ControlsLines() const;
  std::string ControlsSummary() const;

  // While the settings panel waits for the key to bind, the front end hands keys on unmapped.
  static bool Capturing();
  static void SetCapturing(bool capturing);

 private:
  void Load();
};

}  // namespace iron
