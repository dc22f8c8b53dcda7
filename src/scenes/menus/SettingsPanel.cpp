/*
 * Builds the settings dialog in code and ties its controls to a SettingsScreen component that sits
 * on the panel itself. Presses travel from a button, through the listener made in Clicks, into a
 * method of that screen. Texts go the other way: Stepper, Switch and Bindings hand over the ones
 * that show a value, and the screen keeps them in its fields. The screen must therefore exist
 * before the first row is made.
 */
#include "scenes/menus/SettingsPanel.h"

#include <algorithm>
#include <functional>
#include <string>

#include "menus/GameSettings.h"
#include "menus/SettingsScreen.h"
#include "platform/core/GameObject.h"
#include "scenes/menus/MenuSceneKit.h"

namespace iron {

namespace {

constexpr Vector2 kCard{1800, 1010};
constexpr float kRow = 47;
// Height the binding rows share. They start 200 below the card's top, so they end at 990 at the
// lowest, inside the card's 1010.
constexpr float kBindingsHeight = 790;
constexpr int kFont = 28;

// Makes a button that runs an action on the screen. The listener holds the screen through a Ref
// and looks it up again at the press, so a press after the screen has gone does nothing. With no
// label given, the button shows its own name.
Button* Clicks(Transform* parent, const std::string& name, const UiLayout& layout, SettingsScreen* screen,
               std::function<void(SettingsScreen&)> action, const std::string& label = {},
               Color color = MenuSceneKit::kQuiet) {
  Button* button = MenuSceneKit::Framed(parent, name + " Button", layout, label.empty() ? name : label, color);
  Ref<SettingsScreen> owner(screen);
  button->onClick.AddListener([owner, action] {
    if (SettingsScreen* s = owner.get()) action(*s);
  });
  return button;
}

Text* Label(Transform* parent, const std::string& name, const UiLayout& layout, const std::string& text, int size,
            Text::Anchor anchor = Text::Anchor::MiddleLeft) {
  Text* label = UiBuilder::CreateText(parent, name, layout, text, size, anchor);
  label->raycastTarget = false;
  return label;
}

// "MUSIC   [-] 80% [+]": a value stepped down and up.
Text* Stepper(Transform* card, const char* name, float y, SettingsScreen* screen,
              std::function<void(SettingsScreen&, float)> step, float by) {
  // The four parts lie side by side from x = 80: label to 410, minus to 500, value to 660, plus to
  // 750. Both buttons share one step function and differ only in the sign of the amount. No limit
  // is applied here, so keeping the value in range is up to the function passed in.
  Label(card, std::string(name) + " Label", UiLayout::At(UiLayout::TopLeft, {80, y}, {330, 70}), name, 36);
  Clicks(card, std::string(name) + " -", UiLayout::At(UiLayout::TopLeft, {420, y}, {80, 70}), screen,
         [step, by](SettingsScreen& s) { step(s, -by); }, "-");
  Text* value = Label(card, std::string(name) + " Value", UiLayout::At(UiLayout::TopLeft, {510, y}, {150, 70}), "", 36,
                      Text::Anchor::MiddleCenter);
  Clicks(card, std::string(name) + " +", UiLayout::At(UiLayout::TopLeft, {670, y}, {80, 70}), screen,
         [step, by](SettingsScreen& s) { step(s, by); }, "+");
  return value;
}

// "FULLSCREEN   [OFF]": a switch whose label is its state.
Text* Switch(Transform* card, const char* name, float y, SettingsScreen* screen, std::function<void(SettingsScreen&)> flip) {
  // The button starts at 420 and is 330 wide, so it covers the same span as a stepper's minus,
  // value and plus together.
  Label(card, std::string(name) + " Label", UiLayout::At(UiLayout::TopLeft, {80, y}, {330, 70}), name, 36);
  Button* button = Clicks(card, name, UiLayout::At(UiLayout::TopLeft, {420, y}, {330, 70}), screen, std::move(flip), "OFF");
  return button->GetComponentInChildren<Text>(true);
}

// Fills the right half of the card. Row i belongs to actions[i], and keyTexts and padTexts gain
// one entry per row in that order, so the index given to StartBinding also finds the row's two
// texts.
void Bindings(Transform* card, SettingsScreen* screen) {
  Label(card, "Action Heading", UiLayout::At(UiLayout::TopLeft, {860, -150}, {360, 50}), "ACTION", 30);
  Label(card, "Key Heading", UiLayout::At(UiLayout::TopLeft, {1230, -150}, {250, 50}), "KEY", 30, Text::Anchor::MiddleCenter);
  Label(card, "Pad Heading", UiLayout::At(UiLayout::TopLeft, {1500, -150}, {250, 50}), "PAD", 30, Text::Anchor::MiddleCenter);
  // Up to 16 actions keep the full 47 (16 * 47 = 752); 20 actions get 790 / 20 = 39.5 each. An
  // empty list gives a float infinity, which min turns back into 47, and the loop then adds
  // nothing.
  const auto& actions = GameSettings::Actions();
  // Rows close up when there are more actions than the card has room for at full height.
  const float row = std::min(kRow, kBindingsHeight / static_cast<float>(actions.size()));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Offsets run downwards from the card's top. With 20 rows the last starts at -200 - 39.5 * 19
    // = -950.5, and taking 6 off the height leaves a gap between neighbours.
    const float y = -200 - row * static_cast<float>(i);
    const std::string name = actions[i].name;
    Label(card, name + " Label", UiLayout::At(UiLayout::TopLeft, {860, y}, {360, row - 6}), name, kFont);
    // The index is captured by value because the press comes long after the loop has ended.
    Button* key = Clicks(card, name + " Key", UiLayout::At(UiLayout::TopLeft, {1230, y}, {250, row - 6}), screen,
                         [i](SettingsScreen& s) { s.StartBinding(i, false); }, "-");
    screen->keyTexts.emplace_back(key->GetComponentInChildren<Text>(true));
    // An action without a pad button gets a plain label in place of a button, so it can't be
    // rebound for the pad. The label still goes into padTexts: skipping it would shift the later
    // entries off their actions.
    if (actions[i].gamePad == KeyCode::None) {
      screen->padTexts.emplace_back(Label(card, name + " Pad", UiLayout::At(UiLayout::TopLeft, {1500, y}, {250, row - 6}),
                                          "-", kFont, Text::Anchor::MiddleCenter));
      continue;
    }
    Button* pad = Clicks(card, name + " Pad", UiLayout::At(UiLayout::TopLeft, {1500, y}, {250, row - 6}), screen,
                         [i](SettingsScreen& s) { s.StartBinding(i, true); }, "-");
    screen->padTexts.emplace_back(pad->GetComponentInChildren<Text>(true));
  }
  // Framed takes no font size, so the button texts are brought to the size of the row labels
  // afterwards.
  for (Ref<Text>& text : screen->keyTexts) text->fontSize = kFont;
  for (Ref<Text>& text : screen->padTexts) text->fontSize = kFont;
}

}  // namespace

GameObject* BuildSettingsPanel(Transform* canvas) {
  GameObject* panel = MenuSceneKit::Dialog(canvas, "SettingsPanel", "SETTINGS", kCard);
  Transform* card = MenuSceneKit::CardOf(panel);
  // Added before any row, as the buttons below take a reference to it.
  auto* screen = panel->AddComponent<SettingsScreen>();
  screen->musicText = Stepper(card, "MUSIC", -200, screen, [](SettingsScreen& s, float by) { s.StepMusic(by); },
                              SettingsScreen::kVolumeStep);
  screen->effectsText = Stepper(card, "EFFECTS", -300, screen, [](SettingsScreen& s, float by) { s.StepEffects(by); },
                                SettingsScreen::kVolumeStep);
  screen->fullscreenText = Switch(card, "FULLSCREEN", -400, screen, [](SettingsScreen& s) { s.ToggleFullscreen(); });
  screen->mouseSpeedText = Stepper(card, "MOUSE SPEED", -500, screen,
                                   [](SettingsScreen& s, float by) { s.StepMouseSpeed(by); }, SettingsScreen::kSpeedStep);
  screen->invertText = Switch(card, "INVERT LOOK", -600, screen, [](SettingsScreen& s) { s.ToggleInvertLook(); });
  Clicks(card, "RESET CONTROLS", UiLayout::At(UiLayout::TopLeft, {80, -720}, {670, 70}), screen,
         [](SettingsScreen& s) { s.ResetControls(); });
  screen->hintText = Label(card, "Hint", UiLayout::At(UiLayout::TopLeft, {80, -820}, {700, 60}), "", 28);
  Bindings(card, screen);
  // Closing needs nothing from the screen: the button is given the panel and the state to put it
  // in.
  MenuSceneKit::Toggle(card, "CLOSE", UiLayout::At(UiLayout::TopLeft, {80, -900}, {670, 80}), panel, false,
                       MenuSceneKit::kAccent);
  return panel;
}

}  // namespace iron
