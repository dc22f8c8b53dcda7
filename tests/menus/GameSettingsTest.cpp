// The player's settings: kept in settings.json and read back, unreadable values left at their
// defaults with a log line, bindings that swap instead of doubling up, the key map the front end
// uses, and the settings panel stepping, switching and binding from real key presses.
#include <gtest/gtest.h>

#include <functional>

#include "MenusTestSupport.h"
#include "menus/GameSettings.h"
#include "menus/SettingsScreen.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/services/StoredSettings.h"

namespace iron {
namespace {

class GameSettingsTest : public testing::MenusTest {
 protected:
  // The settings are shared by the whole process, so each test starts by reading them afresh.
  GameSettingsTest() { GameSettings::Reload(); }
  // Stored values go first and the reload follows, which puts the shared settings back to their
  // defaults. Capturing is switched off in case a test ended while a slot was still waiting for a
  // key.
  ~GameSettingsTest() override {
    StoredSettings::DeleteAll();
    GameSettings::Reload();
    GameSettings::SetCapturing(false);
  }
  // Finds an action by its display name, so tests don't depend on the order of the list. An
  // unknown name fails the test but returns 0, which keeps the caller's indexing in range.
  static std::size_t ActionNamed(std::string_view name) {
    const auto& actions = GameSettings::Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (actions[i].name == name) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
  // The map is indexed by the key pressed and gives the key the game sees for it.
  static KeyCode MapOf(const GameSettings& s, KeyCode key) { return s.GameKeyMap()[static_cast<std::size_t>(key)]; }
};

TEST_F(GameSettingsTest, ChangesAreKeptAndReadBackOnTheNextRun) {
  GameSettings& s = GameSettings::Current();
  s.musicVolume = 0.3f;
  s.effectsVolume = 0.6f;
  s.fullscreen = true;
  s.mouseSpeed = 2;
  s.invertLook = true;
  s.BindKey(ActionNamed("Jump / brake"), KeyCode::K);
  s.BindPad(ActionNamed("Fire"), KeyOf(PadButton::X));
  s.Save();
  // The store is read again before the settings are, so the values checked below come from what
  // was saved and not from memory.
  StoredSettings::ReloadForTests();
  GameSettings::Reload();

  const GameSettings& read = GameSettings::Current();
  EXPECT_FLOAT_EQ(read.musicVolume, 0.3f);
  EXPECT_FLOAT_EQ(read.effectsVolume, 0.6f);
  EXPECT_TRUE(read.fullscreen);
  EXPECT_FLOAT_EQ(read.mouseSpeed, 2);
  EXPECT_TRUE(read.invertLook);
  EXPECT_EQ(read.keys[ActionNamed("Jump / brake")], KeyCode::K);
  EXPECT_EQ(read.pads[ActionNamed("Fire")], KeyOf(PadButton::X));
  // Reloading also hands the volumes to the mixer; the test never sets them there.
  EXPECT_FLOAT_EQ(AudioMixer::Get().musicVolume, 0.3f);
  EXPECT_FLOAT_EQ(AudioMixer::Get().effectsVolume, 0.6f);
}

TEST_F(GameSettingsTest, AValueThatCannotBeReadIsLoggedAndLeftAtItsDefault) {
  struct Case {
    const char* key;
    std::function<void()> store;
  };
  // Each case stores one bad value: a volume or speed out of range, text for a number, 5 for a
  // switch, a key name that doesn't exist, a pad button in a key slot and a keyboard key in a pad
  // slot.
  const Case cases[] = {
      {"Settings.MusicVolume", [] { StoredSettings::SetFloat("Settings.MusicVolume", 7); }},
      {"Settings.EffectsVolume", [] { StoredSettings::SetString("Settings.EffectsVolume", "loud"); }},
      {"Settings.Fullscreen", [] { StoredSettings::SetInt("Settings.Fullscreen", 5); }},
      {"Settings.MouseSpeed", [] { StoredSettings::SetFloat("Settings.MouseSpeed", 0); }},
      {"Settings.Key.Jump", [] { StoredSettings::SetString("Settings.Key.Jump", "NoSuchKey"); }},
      {"Settings.Key.Fire", [] { StoredSettings::SetString("Settings.Key.Fire", "JoystickButton2"); }},
      {"Settings.Pad.Sprint", [] { StoredSettings::SetString("Settings.Pad.Sprint", "Q"); }},
  };
  for (const Case& c : cases) {
    StoredSettings::DeleteAll();
    c.store();
    // Cleared after storing, so that only lines logged by the reload count.
    log.Clear();
    GameSettings::Reload();
    const GameSettings& s = GameSettings::Current();
    const GameSettings defaults;
    // The space after the name makes sure the whole name is matched, not the start of a longer
    // one.
    EXPECT_TRUE(log.Contains(std::string(c.key) + " ")) << c.key;
    EXPECT_FLOAT_EQ(s.musicVolume, defaults.musicVolume) << c.key;
    EXPECT_FLOAT_EQ(s.effectsVolume, defaults.effectsVolume) << c.key;
    EXPECT_EQ(s.fullscreen, defaults.fullscreen) << c.key;
    EXPECT_FLOAT_EQ(s.mouseSpeed, defaults.mouseSpeed) << c.key;
    EXPECT_EQ(s.keys, defaults.keys) << c.key;
    EXPECT_EQ(s.pads, defaults.pads) << c.key;
  }
}

TEST_F(GameSettingsTest, ABoundKeyActsAsTheGamesKeyAndTheOldOneGoesQuiet) {
  // A settings object of its own, so these bindings don't touch the shared settings.
  GameSettings s;
  const std::size_t jump = ActionNamed("Jump / brake");
  EXPECT_EQ(MapOf(s, KeyCode::Space), KeyCode::Space);
  EXPECT_EQ(MapOf(s, KeyCode::N), KeyCode::N);

  s.BindKey(jump, KeyCode::N);
  // Jump is still Space to the game: the new key N is turned into Space, and the real Space key
  // into None, so it no longer jumps.
  EXPECT_EQ(MapOf(s, KeyCode::N), KeyCode::Space);
  EXPECT_EQ(MapOf(s, KeyCode::Space), KeyCode::None);
  EXPECT_EQ(MapOf(s, KeyCode::Return), KeyCode::Return);  // no action's: left alone

  // A key another action has is swapped, never shared.
  s.BindKey(jump, KeyCode::W);
  // Jump held N and takes W, so moving forward gets N in return. Pressing N now gives the game W,
  // and pressing W gives it Space.
  EXPECT_EQ(s.keys[ActionNamed("Move forward")], KeyCode::N);
  EXPECT_EQ(MapOf(s, KeyCode::W), KeyCode::Space);
  EXPECT_EQ(MapOf(s, KeyCode::N), KeyCode::W);

  // Every pad button has an action: the one boarding had swaps over to Start.
  s.BindPad(ActionNamed("Pause"), KeyOf(PadButton::Back));
  EXPECT_EQ(MapOf(s, KeyOf(PadButton::Back)), KeyOf(PadButton::Start));
  EXPECT_EQ(MapOf(s, KeyOf(PadButton::Start)), KeyOf(PadButton::Back));
  s.BindKey(jump, KeyOf(PadButton::A));  // a pad button is no key
  EXPECT_EQ(s.keys[jump], KeyCode::W);

  s.ResetControls();
  // With the default controls every key stands for itself, including those that belong to no
  // action.
  for (std::size_t i = 0; i < kKeyCodeCount; ++i) EXPECT_EQ(MapOf(s, static_cast<KeyCode>(i)), static_cast<KeyCode>(i));
}

TEST_F(GameSettingsTest, TheHelpListsTheKeysActuallyBound) {
  GameSettings s;
  s.BindKey(ActionNamed("Fire"), KeyCode::Alpha9);
  const std::string help = s.ControlsSummary();
  // The line break in the searched text shows that nothing follows on the line, so "Move forward",
  // which has no pad button, must end after its key.
  EXPECT_NE(help.find("Fire: 9 / pad RB\n"), std::string::npos) << help;
  EXPECT_NE(help.find("Sprint: Left Shift / pad LB\n"), std::string::npos) << help;
  EXPECT_NE(help.find("Move forward: W\n"), std::string::npos) << help;
}

class SettingsScreenTest : public GameSettingsTest {
 protected:
  SettingsScreen* Screen() {
    GameObject* go = Asleep("Settings");
    auto* screen = go->AddComponent<SettingsScreen>();
    screen->musicText = AddText("Music", go);
    screen->mouseSpeedText = AddText("Speed", go);
    screen->fullscreenText = AddText("Fullscreen", go);
    // The texts are indexed by action, so there has to be one of each for every action, in the
    // same order, before the screen wakes.
    for (std::size_t i = 0; i < GameSettings::Actions().size(); ++i) {
      screen->keyTexts.emplace_back(AddText("Key", go));
      screen->padTexts.emplace_back(AddText("Pad", go));
    }
    Wake(go);
    return screen;
  }
  // Press and release get a frame each, so the screen sees the key go down, and it isn't still
  // held when the next one is pressed.
  void Press(KeyCode key) {
    Input::Queue().Push(InputEvent::Key(key, true));
    Step();
    Input::Queue().Push(InputEvent::Key(key, false));
    Step();
  }
};

TEST_F(SettingsScreenTest, StepsStayInRangeAndComeBackToTheSameValue) {
  SettingsScreen* screen = Screen();
  // Three steps take 100% to 70%, and three back must give 100% again with no rounding left over.
  for (int i = 0; i < 3; ++i) screen->StepMusic(-SettingsScreen::kVolumeStep);
  EXPECT_EQ(screen->musicText->text, "70%");
  for (int i = 0; i < 3; ++i) screen->StepMusic(SettingsScreen::kVolumeStep);
  EXPECT_EQ(screen->musicText->text, "100%");
  screen->StepMusic(SettingsScreen::kVolumeStep);
  EXPECT_FLOAT_EQ(GameSettings::Current().musicVolume, 1);
  // More steps than the range needs, so the speed has to stop at its minimum.
  for (int i = 0; i < 40; ++i) screen->StepMouseSpeed(-SettingsScreen::kSpeedStep);
  EXPECT_FLOAT_EQ(GameSettings::Current().mouseSpeed, GameSettings::kMinMouseSpeed);
  screen->ToggleFullscreen();
  EXPECT_EQ(screen->fullscreenText->text, "ON");
  // The test makes no save call, so the switch must have been stored by the toggle.
  EXPECT_EQ(StoredSettings::GetInt("Settings.Fullscreen"), 1);
}

TEST_F(SettingsScreenTest, TheNextKeyPressedIsBoundAndEscapeKeepsTheOldOne) {
  SettingsScreen* screen = Screen();
  const std::size_t sprint = ActionNamed("Sprint");
  // The second argument picks the slot: false binds the key, true the pad button.
  screen->StartBinding(sprint, false);
  EXPECT_TRUE(GameSettings::Capturing());
  EXPECT_EQ(screen->keyTexts[sprint]->text, SettingsScreen::kWaiting);
  Press(KeyCode::Q);
  EXPECT_FALSE(GameSettings::Capturing());
  EXPECT_EQ(GameSettings::Current().keys[sprint], KeyCode::Q);
  EXPECT_EQ(screen->keyTexts[sprint]->text, "Q");
  EXPECT_EQ(StoredSettings::GetString("Settings.Key.Sprint"), "Q");

  // Escape ends the wait without becoming the binding, so the slot keeps Q from before.
  screen->StartBinding(sprint, false);
  Press(KeyCode::Escape);
  EXPECT_EQ(GameSettings::Current().keys[sprint], KeyCode::Q);

  // A pad slot waits for a pad button: keys pressed meanwhile are passed over.
  screen->StartBinding(sprint, true);
  Press(KeyCode::T);
  // T must neither be bound nor end the wait; only the pad button that follows does.
  EXPECT_TRUE(screen->IsBinding());
  Input::Queue().Push(InputEvent::Pad(PadButton::X, true));
  Step();
  EXPECT_EQ(GameSettings::Current().pads[sprint], KeyOf(PadButton::X));
}

// The settings panel and the help name every pad button by its face, never by its raw code.
TEST(GameSettingsLabelTest, EveryPadButtonHasAName) {
  // Walks the codes from A to RightTrigger, both included, which relies on the pad buttons having
  // consecutive codes.
  for (int i = static_cast<int>(KeyOf(PadButton::A)); i <= static_cast<int>(KeyOf(PadButton::RightTrigger)); ++i) {
    const std::string label = GameSettings::KeyLabel(static_cast<KeyCode>(i));
    EXPECT_TRUE(label.starts_with("pad ")) << label;
  }
}

}  // namespace
}  // namespace iron
