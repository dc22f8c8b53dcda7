// The settings panel: steps the music and effects volumes and the mouse speed, turns
// fullscreen and the inverted look on and off, and binds an action's key or pad button to the
// next one pressed (Escape gives up). Every change is kept at once.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/Script.h"

namespace iron {

class Text;

class SettingsScreen : public Script {
 public:
  static constexpr float kVolumeStep = 0.1f;
  static constexpr float kSpeedStep = 0.25f;
  static constexpr const char* kWaiting = "PRESS...";

  Ref<Text> musicText;
  Ref<Text> effectsText;
  Ref<Text> fullscreenText;
  Ref<Text> mouseSpeedText;
  Ref<Text> invertText;
  Ref<Text> hintText;
  // One per action, in GameSettings::Actions() order.
  std::vector<Ref<Text>> keyTexts;
  std::vector<Ref<Text>> padTexts;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void StepMusic(float by);
  void StepEffects(float by);
  void StepMouseSpeed(float by);
  void ToggleFullscreen();
  void ToggleInvertLook();
  void ResetControls();
  // Waits for the key (or pad button) to bind to the action.
  void StartBinding(std::size_t action, bool pad);
  bool IsBinding() const { return binding_.has_value(); }
  void Refresh();

 private:
  struct Binding {
    std::size_t action;
    bool pad;
  };
  void Changed();
  void StopBinding();
  std::optional<Binding> binding_;
};

}  // namespace iron
