/*
 * Keeps the player's settings in one shared object, moves them to and from StoredSettings, and
 * turns the bindings into a key lookup. Current loads on first use, with unreadable values falling
 * back to defaults; edits then change the object, and Save stores them, applies them and raises
 * the revision. keys and pads run parallel to Actions(), one slot per action, and the loops index
 * all three together. GameKeyMap lets game code go on asking for the default keys by mapping bound
 * keys to the defaults they stand in for.
 */
#include "menus/GameSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"

namespace iron {

namespace {

constexpr const char* kMusic = "Settings.MusicVolume";
constexpr const char* kEffects = "Settings.EffectsVolume";
constexpr const char* kFullscreen = "Settings.Fullscreen";
constexpr const char* kMouseSpeed = "Settings.MouseSpeed";
constexpr const char* kInvertLook = "Settings.InvertLook";
// Passed to GetString as the default; KeyNamed must not find it, so that ReadKey logs and falls
// back.
constexpr const char* kUnreadable = "\x01";

// Raised by Save and Reload, so code that holds something derived from the settings, such as a
// GameKeyMap(), can compare numbers to see that it is out of date.
int revision = 0;
bool capturing = false;

void Unreadable(const std::string& key, const std::string& why) {
  Debug::LogWarning("Settings: " + key + " " + why + "; it stays at its default");
}

// A stored float in lo..hi, else the default (logged when something unreadable was stored).
float ReadFloat(const char* key, float fallback, float lo, float hi) {
  if (!StoredSettings::HasKey(key)) return fallback;
  const float value = StoredSettings::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  // Out of range is refused, not clamped: a stored music volume of 1.5 gives the default 1. The
  // finite test is needed because NaN passes both comparisons as false.
  if (!std::isfinite(value) || value < lo || value > hi) {
    Unreadable(key, "is not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return fallback;
  }
  return value;
}

bool ReadFlag(const char* key, bool fallback) {
  if (!StoredSettings::HasKey(key)) return fallback;
  // INT_MIN is neither 0 nor 1, so it ends in the warning below.
  const int value = StoredSettings::GetInt(key, INT_MIN);
  if (value != 0 && value != 1) {
    Unreadable(key, "is not 0 or 1");
    return fallback;
  }
  return value == 1;
}

std::optional<KeyCode> KeyNamed(std::string_view name) {
  for (std::size_t i = 0; i < kKeyCodeCount; ++i) {
    if (KeyCodeName(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

bool IsPadButton(KeyCode key) { return key >= KeyCode::JoystickButton0 && key < KeyCode::Count; }

KeyCode ReadKey(const std::string& key, KeyCode fallback, bool pad) {
  if (!StoredSettings::HasKey(key)) return fallback;
  const std::string name = StoredSettings::GetString(key, kUnreadable);
  const std::optional<KeyCode> found = KeyNamed(name);
  // None is valid in both lists, for an action left unbound. Otherwise a pad button in a keyboard
  // entry, or a key in a pad entry, is refused.
  if (!found || (*found != KeyCode::None && IsPadButton(*found) != pad)) {
    Unreadable(key, "names no " + std::string(pad ? "pad button" : "key") + " ('" + name + "')");
    return fallback;
  }
  return *found;
}

// Binding `key` to `action` in `slots`; an action that had it takes the action's old key.
void Bind(std::vector<KeyCode>& slots, std::size_t action, KeyCode key) {
  if (action >= slots.size()) return;
  for (KeyCode& other : slots) {
    // Binding S to "Move forward" in the defaults gives "Move back" W. If several actions share
    // the key, all of them get the old one. None swaps nothing, so several actions can be unbound
    // at once.
    if (other == key && key != KeyCode::None) other = slots[action];
  }
  slots[action] = key;
}

}  // namespace

const std::vector<GameSettings::Action>& GameSettings::Actions() {
  // An entry's position is the action number that BindKey and BindPad take. Its second text is
  // part of the stored setting's name, so changing it cuts off saved bindings. Pad buttons may
  // repeat: Y serves "Form key E", "Car rockets" and "Punch".
  static const std::vector<Action> actions = {
      {"Move forward", "Forward", KeyCode::W, KeyCode::None},
      {"Move back", "Back", KeyCode::S, KeyCode::None},
      {"Move left", "Left", KeyCode::A, KeyCode::None},
      {"Move right", "Right", KeyCode::D, KeyCode::None},
      {"Jump / brake", "Jump", KeyCode::Space, KeyOf(PadButton::A)},
      {"Sprint", "Sprint", KeyCode::LeftShift, KeyOf(PadButton::LeftShoulder)},
      {"Fire", "Fire", KeyCode::LeftControl, KeyOf(PadButton::RightShoulder)},
      {"Aim", "Aim", KeyCode::Z, KeyOf(PadButton::LeftTrigger)},
      {"Form key E", "FormE", KeyCode::E, KeyOf(PadButton::Y)},
      {"Form key F", "FormF", KeyCode::F, KeyOf(PadButton::B)},
      {"Form key J", "FormJ", KeyCode::J, KeyOf(PadButton::A)},
      {"Form key P", "FormP", KeyCode::P, KeyOf(PadButton::X)},
      {"Form key C", "FormC", KeyCode::C, KeyOf(PadButton::RightStick)},
      {"Car gun", "Gun", KeyCode::G, KeyOf(PadButton::RightTrigger)},
      {"Car laser", "Laser", KeyCode::H, KeyOf(PadButton::RightShoulder)},
      {"Car rockets", "Rocket", KeyCode::R, KeyOf(PadButton::Y)},
      {"Robot shotgun", "Shotgun", KeyCode::Q, KeyOf(PadButton::LeftStick)},
      {"Animal spin", "Spin", KeyCode::X, KeyOf(PadButton::X)},
      {"Robot", "Robot", KeyCode::Alpha1, KeyOf(PadButton::DPadLeft)},
      {"Car", "Car", KeyCode::Alpha2, KeyOf(PadButton::DPadUp)},
      {"Animal", "Animal", KeyCode::Alpha3, KeyOf(PadButton::DPadRight)},
      {"Kick", "Kick", KeyCode::K, KeyOf(PadButton::RightTrigger)},
      {"Punch", "Punch", KeyCode::L, KeyOf(PadButton::Y)},
      {"Super punch", "SuperPunch", KeyCode::V, KeyOf(PadButton::DPadDown)},
      {"Board / leave vehicle", "Board", KeyCode::B, KeyOf(PadButton::Back)},
      {"Pause", "Pause", KeyCode::Escape, KeyOf(PadButton::Start)},
  };
  return actions;
}

// Gives keys and pads their slots, which Load then writes to by index.
GameSettings::GameSettings() { ResetControls(); }

// Changes the bindings in memory alone; volumes and mouse settings stay, and nothing is stored
// until Save.
void GameSettings::ResetControls() {
  keys.clear();
  pads.clear();
  for (const Action& action : Actions()) {
    keys.push_back(action.gameKey);
    pads.push_back(action.gamePad);
  }
}

GameSettings& GameSettings::Current() {
  static GameSettings settings = [] {
    GameSettings loaded;
    loaded.Load();
    return loaded;
  }();
  return settings;
}

void GameSettings::Reload() {
  GameSettings& settings = Current();
  // Assigned into the same object, so references taken from Current() still refer to the live
  // settings.
  settings = GameSettings();
  settings.Load();
  ++revision;
}

void GameSettings::Load() {
  musicVolume = ReadFloat(kMusic, 1, 0, 1);
  effectsVolume = ReadFloat(kEffects, 1, 0, 1);
  fullscreen = ReadFlag(kFullscreen, false);
  mouseSpeed = ReadFloat(kMouseSpeed, 1, kMinMouseSpeed, kMaxMouseSpeed);
  invertLook = ReadFlag(kInvertLook, false);
  const std::vector<Action>& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    keys[i] = ReadKey(std::string("Settings.Key.") + actions[i].key, actions[i].gameKey, false);
    pads[i] = ReadKey(std::string("Settings.Pad.") + actions[i].key, actions[i].gamePad, true);
  }
}

void GameSettings::Save() {
  StoredSettings::SetFloat(kMusic, musicVolume);
  StoredSettings::SetFloat(kEffects, effectsVolume);
  StoredSettings::SetInt(kFullscreen, fullscreen ? 1 : 0);
  StoredSettings::SetFloat(kMouseSpeed, mouseSpeed);
  StoredSettings::SetInt(kInvertLook, invertLook ? 1 : 0);
  const std::vector<Action>& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Names are stored, not numbers, so saved bindings survive a reordering of KeyCode.
    StoredSettings::SetString(std::string("Settings.Key.") + actions[i].key, KeyCodeName(keys[i]));
    StoredSettings::SetString(std::string("Settings.Pad.") + actions[i].key, KeyCodeName(pads[i]));
  }
  StoredSettings::Save();
  Apply();
  // Raised last, once the new values are stored and Apply has run.
  ++revision;
}

void GameSettings::Apply() const {
  // With no engine, the values are kept and stored but not applied.
  if (!Engine::HasCurrent()) return;
  AudioMixer& mixer = AudioMixer::Get();
  mixer.musicVolume = musicVolume;
  mixer.effectsVolume = effectsVolume;
  // Inverting flips the vertical part alone: speed 1.5 gives 1.5 and -1.5.
  Input::SetLookScale({mouseSpeed, invertLook ? -mouseSpeed : mouseSpeed});
}

int GameSettings::Revision() { return revision; }

void GameSettings::BindKey(std::size_t action, KeyCode key) {
  if (IsPadButton(key)) return;
  Bind(keys, action, key);
}

void GameSettings::BindPad(std::size_t action, KeyCode button) {
  // None has to be let through by name, as it is not a pad button and could otherwise not be used
  // to unbind.
  if (button != KeyCode::None && !IsPadButton(button)) return;
  Bind(pads, action, button);
}

// Index the result with a pressed key to get the key the game should see. If "Jump / brake" moves
// from Space to M, then M maps to Space and Space maps to None.
GameSettings::KeyMap GameSettings::GameKeyMap() const {
  KeyMap map{};
  for (std::size_t i = 0; i < kKeyCodeCount; ++i) map[i] = static_cast<KeyCode>(i);
  const std::vector<Action>& actions = Actions();
  auto bound = [&](KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end() ||
           std::find(pads.begin(), pads.end(), key) != pads.end();
  };
  // A default key nothing is bound to any more does nothing in the game...
  for (const Action& action : actions) {
    for (KeyCode gameKey : {action.gameKey, action.gamePad}) {
      if (gameKey != KeyCode::None && !bound(gameKey)) map[static_cast<std::size_t>(gameKey)] = KeyCode::None;
    }
  }
  // ...and a bound key acts as the action's default one. Where two actions share a key (the
  // pad's A jumps and is form key J), a key still bound to an action it is the default of keeps
  // acting as itself.
  std::vector<bool> own(kKeyCodeCount, false);
  // Needs a full pass before any mapping, since a later action may own a key that an earlier one
  // also holds.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (keys[i] == actions[i].gameKey) own[static_cast<std::size_t>(keys[i])] = true;
    if (pads[i] == actions[i].gamePad) own[static_cast<std::size_t>(pads[i])] = true;
  }
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Inside this loop, bound is the key the action holds and hides the lambda above.
    for (const auto& [bound, game] : {std::pair{keys[i], actions[i].gameKey}, std::pair{pads[i], actions[i].gamePad}}) {
      const auto at = static_cast<std::size_t>(bound);
      // With W and S swapped, neither is owned, so each maps to the other. If two actions hold the
      // same unowned key, the later one in Actions() wins.
      if (bound != KeyCode::None && game != KeyCode::None && !own[at]) map[at] = game;
    }
  }
  return map;
}

std::string GameSettings::BoundKeyLabel(std::string_view action) const {
  const std::vector<Action>& actions = Actions();
  for (std::size_t i = 0; i < actions.size() && i < keys.size(); ++i) {
    // Matched on the stored name, such as "FormE", not the shown "Form key E".
    if (actions[i].key == action) return KeyLabel(keys[i]);
  }
  return "?";
}

std::string GameSettings::KeyLabel(KeyCode key) {
  if (key == KeyCode::None) return "-";
  struct Label {
    KeyCode key;
    const char* text;
  };
  static constexpr Label kLabels[] = {
      {KeyCode::LeftShift, "Left Shift"},     {KeyCode::RightShift, "Right Shift"},
      {KeyCode::LeftControl, "Left Ctrl"},    {KeyCode::RightControl, "Right Ctrl"},
      {KeyCode::LeftAlt, "Left Alt"},         {KeyCode::RightAlt, "Right Alt"},
      {KeyCode::UpArrow, "Up"},               {KeyCode::DownArrow, "Down"},
      {KeyCode::LeftArrow, "Left"},           {KeyCode::RightArrow, "Right"},
      {KeyOf(PadButton::A), "pad A"},         {KeyOf(PadButton::B), "pad B"},
      {KeyOf(PadButton::X), "pad X"},         {KeyOf(PadButton::Y), "pad Y"},
      {KeyOf(PadButton::LeftShoulder), "pad LB"}, {KeyOf(PadButton::RightShoulder), "pad RB"},
      {KeyOf(PadButton::Back), "pad Back"},   {KeyOf(PadButton::Start), "pad Start"},
      {KeyOf(PadButton::LeftStick), "pad LS"}, {KeyOf(PadButton::RightStick), "pad RS"},
      {KeyOf(PadButton::DPadUp), "pad Up"},   {KeyOf(PadButton::DPadDown), "pad Down"},
      {KeyOf(PadButton::DPadLeft), "pad Left"}, {KeyOf(PadButton::DPadRight), "pad Right"},
      {KeyOf(PadButton::LeftTrigger), "pad LT"}, {KeyOf(PadButton::RightTrigger), "pad RT"},
  };
  for (const Label& label : kLabels) {
    if (label.key == key) return label.text;
  }
  std::string name(KeyCodeName(key));
  // "Alpha1" becomes "1"; the length test admits just one character after "Alpha".
  if (name.size() == 6 && name.starts_with("Alpha")) return name.substr(5);
  return name;
}

std::vector<std::string> GameSettings::ControlsLines() const {
  std::vector<std::string> lines;
  const std::vector<Action>& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    std::string line = std::string(actions[i].name) + ": " + KeyLabel(keys[i]);
    // The defaults give "Sprint: Left Shift / pad LB". An unbound pad is left out, while an
    // unbound key shows as "-".
    if (pads[i] != KeyCode::None) line += " / " + KeyLabel(pads[i]);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string GameSettings::ControlsSummary() const {
  std::string out;
  for (const std::string& line : ControlsLines()) out += line + "\n";
  return out;
}

// Kept outside the settings object, so Save and Reload do not touch it.
bool GameSettings::Capturing() { return capturing; }
void GameSettings::SetCapturing(bool on) { capturing = on; }

}  // namespace iron
