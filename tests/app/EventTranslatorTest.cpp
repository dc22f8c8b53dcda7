// SDL's device events as the engine sees them: keys by position, pointers in drawable pixels
// from the bottom left, fingers with small reusable ids, the pad's axes the right way up; and
// the whole way from an SDL click to a button's listener and from a held key to the axes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "app/EventTranslator.h"
#include "menus/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/packages/TouchInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Builds SDL events by hand and checks what EventTranslator gives for them, first on its own and
// then through the engine. The builders zero an event and fill in just the fields the tests need;
// an empty result list means that the event was dropped. The translator remembers things between
// calls (surface size, fingers that are down, the key map), so the order of calls within a test
// matters. TranslatedInputTest pushes the results into Input::Queue() and looks at their effect
// after Step().
SDL_Event Key(SDL_Scancode code, bool down, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// x and y are window units with y running down, as SDL reports them. A nonzero which is for
// SDL_TOUCH_MOUSEID, the mark of a mouse event that SDL made from a finger.
SDL_Event MouseButton(int x, int y, bool down, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// x and y are fractions of the window, 0 to 1 from the top left, not pixels. Down, motion and up
// all use the tfinger member, so type alone tells them apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// value is the raw signed 16-bit reading, -32768 to 32767. It is narrowed here so that the cases
// can be written as plain ints.
SDL_Event PadAxisEvent(SDL_GameControllerAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

// Each test gets a new translator with this surface, so no held finger or key map carries over
// from another test.
class EventTranslatorTest : public ::testing::Test {
 protected:
  // A window of 640x360 on a screen of twice the density.
  EventTranslatorTest() { translator.SetSurface(640, 360, 1280, 720); }

  // The result holds just what this one event produced, while held fingers and the key map stay in
  // the translator for the next call.
  std::vector<InputEvent> Translate(const SDL_Event& e) {
    std::vector<InputEvent> out;
    translator.Translate(e, out);
    return out;
  }

  EventTranslator translator;
};

struct KeyCase {
  SDL_Scancode scancode;
  KeyCode key;
};

class KeyMappingTest : public ::testing::TestWithParam<KeyCase> {};

// KeyAt is called without an object, so the plain mapping can't depend on a surface or on the
// player's key map.
TEST_P(KeyMappingTest, KeysAreTakenByTheirPlace) {
  EXPECT_EQ(EventTranslator::KeyAt(GetParam().scancode), GetParam().key)
      << SDL_GetScancodeName(GetParam().scancode);
}

// The cases take the ends of the letter, digit and function key runs, where an offset that is
// wrong by one would show. SDL's scancodes put 0 after 9, so 0 needs a case of its own. Keypad 5
// has no engine key and must give None.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMappingTest,
    ::testing::Values(KeyCase{SDL_SCANCODE_W, KeyCode::W}, KeyCase{SDL_SCANCODE_A, KeyCode::A},
                      KeyCase{SDL_SCANCODE_Z, KeyCode::Z}, KeyCase{SDL_SCANCODE_1, KeyCode::Alpha1},
                      KeyCase{SDL_SCANCODE_9, KeyCode::Alpha9}, KeyCase{SDL_SCANCODE_0, KeyCode::Alpha0},
                      KeyCase{SDL_SCANCODE_F1, KeyCode::F1}, KeyCase{SDL_SCANCODE_F12, KeyCode::F12},
                      KeyCase{SDL_SCANCODE_SPACE, KeyCode::Space},
                      KeyCase{SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
                      KeyCase{SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
                      KeyCase{SDL_SCANCODE_UP, KeyCode::UpArrow},
                      KeyCase{SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
                      KeyCase{SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                      KeyCase{SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
                      KeyCase{SDL_SCANCODE_KP_5, KeyCode::None}));

// Press, repeat and release are sent in that order: a held key is one KeyDown and then one KeyUp,
// however many repeats SDL sends between them. A key that maps to None yields no event at all,
// rather than an event carrying None.
TEST_F(EventTranslatorTest, KeyRepeatsAreNotNewPresses) {
  const auto down = Translate(Key(SDL_SCANCODE_D, true));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(down[0].key, KeyCode::D);
  EXPECT_TRUE(Translate(Key(SDL_SCANCODE_D, true, 1)).empty());
  const auto up = Translate(Key(SDL_SCANCODE_D, false));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].type, InputEvent::Type::KeyUp);
  EXPECT_TRUE(Translate(Key(SDL_SCANCODE_KP_5, true)).empty());
}

// A window pixel is taken at its middle and then scaled by 2. Pixel 0 gives x = 0.5 * 2 = 1 and y
// = 720 - 1 = 719; pixel (639, 359) gives x = 639.5 * 2 = 1279 and y = 720 - 359.5 * 2 = 1.
TEST_F(EventTranslatorTest, MouseCornersLandOnDrawablePixelsFromTheBottomLeft) {
  const auto topLeft = Translate(MouseButton(0, 0, true));
  ASSERT_EQ(topLeft.size(), 1u);
  EXPECT_EQ(topLeft[0].type, InputEvent::Type::MouseButtonDown);
  // SDL counts the left button as 1, the engine as 0.
  EXPECT_EQ(topLeft[0].button, 0);
  EXPECT_FLOAT_EQ(topLeft[0].position.x, 1.0f);
  EXPECT_FLOAT_EQ(topLeft[0].position.y, 719.0f);
  const auto bottomRight = Translate(MouseButton(639, 359, false));
  ASSERT_EQ(bottomRight.size(), 1u);
  EXPECT_FLOAT_EQ(bottomRight[0].position.x, 1279.0f);
  EXPECT_FLOAT_EQ(bottomRight[0].position.y, 1.0f);
}

// SDL can report one touch both as a finger and as a mouse. If both came through, a tap would
// count twice, so buttons and motion with this mouse id are dropped.
TEST_F(EventTranslatorTest, MouseEventsMadeFromFingersAreDropped) {
  EXPECT_TRUE(Translate(MouseButton(10, 10, true, SDL_TOUCH_MOUSEID)).empty());
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(Translate(motion).empty());
}

// A new finger takes the lowest free id: 9001 gets 0 and 7 gets 1. When 9001 lifts, 42 gets 0,
// while 7 is still down and keeps 1.
TEST_F(EventTranslatorTest, FingersGetSmallPointerIdsThatAreReusedAfterLifting) {
  const auto first = Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].type, InputEvent::Type::TouchDown);
  EXPECT_EQ(first[0].pointerId, 0);
  // 0.25 * 1280 = 320, and y is turned over: (1 - 0.25) * 720 = 540. There is no half-pixel shift
  // as for the mouse, because a fraction is already an exact place.
  EXPECT_FLOAT_EQ(first[0].position.x, 320.0f);
  EXPECT_FLOAT_EQ(first[0].position.y, 540.0f);

  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f))[0].pointerId, 1);
  const auto moved = Translate(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].type, InputEvent::Type::TouchMove);
  EXPECT_EQ(moved[0].pointerId, 1);

  EXPECT_EQ(Translate(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f))[0].type, InputEvent::Type::TouchUp);
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f))[0].pointerId, 0);
  // A finger nobody saw go down is not a pointer.
  EXPECT_TRUE(Translate(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f)).empty());
  EXPECT_TRUE(Translate(Finger(SDL_FINGERUP, 555, 0.1f, 0.1f)).empty());
}

struct AxisCase {
  SDL_GameControllerAxis sdl;
  int value;
  PadAxis axis;
  float expected;
};

class PadAxisTest : public ::testing::TestWithParam<AxisCase> {};

// The axes don't depend on the surface, so this translator is used without SetSurface.
TEST_P(PadAxisTest, SticksPointUpAndTriggersNeverGoBelowZero) {
  EventTranslator translator;
  std::vector<InputEvent> out;
  translator.Translate(PadAxisEvent(GetParam().sdl, GetParam().value), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::PadAxis);
  EXPECT_EQ(out[0].axis, GetParam().axis);
  EXPECT_NEAR(out[0].value, GetParam().expected, 1e-4f);
}

// SDL's stick Y grows downward, so 32767 on LEFTY is -1 and -16384 on RIGHTY is up by 16384 /
// 32767, about 0.50002; the tolerance of 1e-4 covers that difference. A trigger reading below zero
// is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Axes, PadAxisTest,
    ::testing::Values(AxisCase{SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1},
                      AxisCase{SDL_CONTROLLER_AXIS_LEFTX, -32768, PadAxis::LeftX, -1},
                      AxisCase{SDL_CONTROLLER_AXIS_LEFTY, 32767, PadAxis::LeftY, -1},
                      AxisCase{SDL_CONTROLLER_AXIS_RIGHTY, -16384, PadAxis::RightY, 0.5f},
                      AxisCase{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, PadAxis::RightTrigger, 1},
                      AxisCase{SDL_CONTROLLER_AXIS_TRIGGERLEFT, -100, PadAxis::LeftTrigger, 0}));

TEST_F(EventTranslatorTest, PadButtonsAndFocusLoss) {
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  const auto pressed = Translate(button);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].type, InputEvent::Type::PadButtonDown);
  // Pad buttons travel as key codes, so they are compared through KeyOf.
  EXPECT_EQ(pressed[0].key, KeyOf(PadButton::Start));

  // Called only to leave finger 3 held when the focus goes. Losing focus gives a single FocusLost,
  // with no separate event for the finger.
  Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  const auto lost = Translate(focus);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].type, InputEvent::Type::FocusLost);
  // The finger held while the window went away is gone with it.
  EXPECT_TRUE(Translate(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)).empty());
}

// The translated events go through the engine's input queue as the desktop loop sends them.
class TranslatedInputTest : public testing::EngineTest {
 protected:
  // Window, drawable and Screen all have the same size here. If Screen differed, the canvas would
  // be laid out for other pixels than those the pointer positions are given in.
  TranslatedInputTest() {
    Screen::SetResolution(1280, 720);
    translator.SetSurface(1280, 720, 1280, 720);
  }
  // This only queues the events; a test must call Step() before it reads their effect.
  void Send(const SDL_Event& e) {
    std::vector<InputEvent> out;
    translator.Translate(e, out);
    for (const InputEvent& event : out) Input::Queue().Push(event);
  }

  EventTranslator translator;
};

TEST_F(TranslatedInputTest, AMouseClickPressesTheOnScreenButtonUnderIt) {
  Canvas* canvas = UiBuilder::CreateCanvas(scene(), "Canvas");
  // Bottom-left corner of the reference screen: 0..400 x 0..200 canvas units, two thirds of
  // that in pixels on a 1280x720 window.
  Button* button = UiBuilder::CreateButton(
      canvas->transform(), "Fire", UiLayout::At(UiLayout::BottomLeft, {0, 0}, {400, 200}), "Fire");
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Step();
  // Window y runs down: (100, 650) is near the bottom-left corner, on the button.
  Send(MouseButton(100, 650, true));
  // The press lands at (100.5, 69.5) from the bottom left, inside the button's 266.7 x 133.3
  // pixels. The release goes in a later step, as with a real click.
  Step();
  Send(MouseButton(100, 650, false));
  Step();
  EXPECT_EQ(clicks, 1);
  // Off the button: nothing.
  Send(MouseButton(900, 100, true));
  // This press and release fall in the same step, at (900.5, 619.5), far outside the button.
  Send(MouseButton(900, 100, false));
  Step(2);
  EXPECT_EQ(clicks, 1);
}

// The player's bindings as the front end applies them: the bound key acts as the game's key for
// the action, the old key goes quiet, and the panel waiting for a key gets it as it is.
TEST_F(EventTranslatorTest, TheKeyMapTurnsBoundKeysIntoTheGamesKeys) {
  GameSettings settings;
  settings.BindKey(0, KeyCode::N);  // move forward: N, a key no action has
  settings.BindPad(4, KeyOf(PadButton::X));  // jump: pad X
  translator.SetKeyMap(settings.GameKeyMap());
  // arrives is empty when the event must be swallowed.
  struct Case {
    SDL_Event event;
    std::optional<KeyCode> arrives;
  };
  SDL_Event padX{};
  padX.type = SDL_CONTROLLERBUTTONDOWN;
  padX.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  SDL_Event padA = padX;
  padA.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  // N arrives as W, and W itself is swallowed because its action moved to N. D has no new binding
  // and passes unchanged. Pad X arrives as pad A, while pad A still arrives as itself.
  for (const Case& c : {Case{Key(SDL_SCANCODE_N, true), KeyCode::W}, Case{Key(SDL_SCANCODE_W, true), std::nullopt},
                        Case{Key(SDL_SCANCODE_D, true), KeyCode::D}, Case{padX, KeyOf(PadButton::A)},
                        Case{padA, KeyOf(PadButton::A)}}) {
    const auto out = Translate(c.event);
    // Ends the test before out[0] could be read from an empty list.
    ASSERT_EQ(out.size(), c.arrives ? 1u : 0u);
    if (c.arrives) {
      EXPECT_EQ(out[0].key, *c.arrives);
    }
  }
  translator.SetKeyMapEnabled(false);
  const auto raw = Translate(Key(SDL_SCANCODE_K, true));
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0].key, KeyCode::K);
}

// One step is enough for the jump press to show and for the axis to leave 0. The axis moves
// gradually, so 30 steps are given for it to reach 1, and 30 more to return to 0 after the
// release.
TEST_F(TranslatedInputTest, HeldKeysDriveTheNamedAxesAndTouchInputButtons) {
  Send(Key(SDL_SCANCODE_D, true));
  Send(Key(SDL_SCANCODE_SPACE, true));
  Step();
  EXPECT_GT(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(TouchInput::GetButtonDown("Jump"));
  Step(30);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // The same held key also moves the axis known by the touch stick's name.
  EXPECT_GT(TouchInput::GetAxis("Joystick Move X"), 0.0f);
  Send(Key(SDL_SCANCODE_D, false));
  Send(Key(SDL_SCANCODE_SPACE, false));
  Step(30);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(TouchInput::GetButton("Jump"));
}

}  // namespace
}  // namespace iron
