/*
 * Edits the shared GameSettings from the panel: steps, toggles and new bindings end in Changed,
 * which saves and then redraws the labels from the current values. Rebinding spans frames:
 * StartBinding records the action in binding_ and turns capturing on, Update waits for a fitting
 * key or Escape, and StopBinding undoes both.
 */
#include "menus/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

void Show(const Ref<Text>& text, std::string value) {
  if (Text* t = text.get()) t->text = std::move(value);
}

std::string Percent(float value) { return std::to_string(static_cast<int>(std::lround(value * 100))) + "%"; }

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

// Moves by one step and rounds to a multiple of it: 0.73 with `by` 0.1 gives 8.3 steps, so 0.8.
// The sign of `by` gives the direction; it must not be 0, because its size is the divisor.
float Stepped(float value, float by, float lo, float hi) {
  // Kept on the steps, so ten presses up and ten down come back to the same value.
  const float steps = std::round((value + by) / std::fabs(by));
  return std::clamp(steps * std::fabs(by), lo, hi);
}

// Relies on the pad codes standing together at the end of the enum, before Count.
bool IsPad(KeyCode key) { return key >= KeyCode::JoystickButton0 && key < KeyCode::Count; }

// Keys the front end keeps for itself, and the mouse buttons that work the panel.
bool Bindable(KeyCode key, bool pad) {
  if (pad) return IsPad(key);
  if (IsPad(key) || key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2) return false;
  return key != KeyCode::F3 && key != KeyCode::F12;
}

}  // namespace

void SettingsScreen::OnEnable() { Refresh(); }

// Closing the panel during a wait must also end capturing.
void SettingsScreen::OnDisable() { StopBinding(); }

void SettingsScreen::Refresh() {
  const GameSettings& s = GameSettings::Current();
  Show(musicText, Percent(s.musicVolume));
  Show(effectsText, Percent(s.effectsVolume));
  Show(fullscreenText, OnOff(s.fullscreen));
  Show(mouseSpeedText, std::to_string(static_cast<int>(std::lround(s.mouseSpeed * 100))) + "%");
  Show(invertText, OnOff(s.invertLook));
  for (std::size_t i = 0; i < keyTexts.size() && i < s.keys.size(); ++i) Show(keyTexts[i], GameSettings::KeyLabel(s.keys[i]));
  for (std::size_t i = 0; i < padTexts.size() && i < s.pads.size(); ++i) Show(padTexts[i], GameSettings::KeyLabel(s.pads[i]));
  // Drawn after the loops, so the waiting text replaces that action's label.
  if (binding_) {
    const auto& texts = binding_->pad ? padTexts : keyTexts;
    if (binding_->action < texts.size()) Show(texts[binding_->action], kWaiting);
  }
  Show(hintText, binding_ ? "Press the key or pad button for " +
                                std::string(GameSettings::Actions()[binding_->action].name) + " (Escape keeps it)"
                          : "Click a key to change it");
}

void SettingsScreen::Changed() {
  GameSettings::Current().Save();
  Refresh();
}

void SettingsScreen::StepMusic(float by) {
  GameSettings& s = GameSettings::Current();
  s.musicVolume = Stepped(s.musicVolume, by, 0, 1);
  Changed();
}

void SettingsScreen::StepEffects(float by) {
  GameSettings& s = GameSettings::Current();
  s.effectsVolume = Stepped(s.effectsVolume, by, 0, 1);
  Changed();
}

void SettingsScreen::StepMouseSpeed(float by) {
  GameSettings& s = GameSettings::Current();
  s.mouseSpeed = Stepped(s.mouseSpeed, by, GameSettings::kMinMouseSpeed, GameSettings::kMaxMouseSpeed);
  Changed();
}

void SettingsScreen::ToggleFullscreen() {
  GameSettings::Current().fullscreen = !GameSettings::Current().fullscreen;
  Changed();
}

void SettingsScreen::ToggleInvertLook() {
  GameSettings::Current().invertLook = !GameSettings::Current().invertLook;
  Changed();
}

void SettingsScreen::ResetControls() {
  // Otherwise the redraw in Changed would still show the action as waiting.
  StopBinding();
  GameSettings::Current().ResetControls();
  Changed();
}

void SettingsScreen::StartBinding(std::size_t action, bool pad) {
  if (action >= GameSettings::Actions().size()) return;
  // A wait already under way is replaced by this one.
  binding_ = Binding{action, pad};
  GameSettings::SetCapturing(true);
  Refresh();
}

void SettingsScreen::StopBinding() {
  binding_.reset();
  GameSettings::SetCapturing(false);
}

void SettingsScreen::Update() {
  if (!binding_) return;
  // Tested before the scan, so Escape can't be bound here.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    StopBinding();
    Refresh();
    return;
  }
  // Starts past code 0 and takes the first match; of two fitting keys pressed in one frame the
  // lower code wins.
  for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    if (!Input::GetKeyDown(key) || !Bindable(key, binding_->pad)) continue;
    GameSettings& s = GameSettings::Current();
    binding_->pad ? s.BindPad(binding_->action, key) : s.BindKey(binding_->action, key);
    // Ends the wait first, so that Changed draws the new label instead of kWaiting.
    StopBinding();
    Changed();
    return;
  }
}

}  // namespace iron
