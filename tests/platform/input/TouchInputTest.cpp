// The touch-input layer: virtual buttons and keys reported down and up for exactly one frame,
// the on-screen stick, pad and buttons feeding it through pointer events, desktop devices
// feeding the same names, and unknown names.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/packages/TouchButton.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/packages/TouchPad.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Drives the layer from outside and reads back what it reports. Events pushed into the Input
// queue, or set directly on TouchInput, count once Step() has run a frame, so a test pushes, steps
// and then reads. On-screen controls are built on the fixture's canvas, and the pointer
// coordinates match the canvas layout because the screen is fixed at 1920 by 1080. The tests check
// frame by frame, since an edge must show in one frame and be gone in the next.
class TouchInputTest : public testing::EngineTest {
 protected:
  TouchInputTest() {
    Screen::SetResolution(1920, 1080);
    canvas = UiBuilder::CreateCanvas(scene(), "Controls");
  }
  void Push(const InputEvent& e) { Input::Queue().Push(e); }

  struct ButtonState {
    bool down, held, up;
    bool operator==(const ButtonState&) const = default;
  };
  // Takes the three flags in the order of ButtonState's fields, so one comparison covers the whole
  // state of a frame and a stray edge cannot go unnoticed.
  static ButtonState Read(std::string_view name) {
    return {TouchInput::GetButtonDown(name), TouchInput::GetButton(name),
            TouchInput::GetButtonUp(name)};
  }

  // `at` is the lower left corner, not the centre: a button at {300, 0} spans x 300..400 and is
  // hit by a touch at {350, 50}. The name is moved last because the panel needs it first.
  TouchButton* OnScreenButton(std::string name, Vector2 at) {
    Image* face =
        UiBuilder::CreatePanel(canvas->transform(), name,
                               UiLayout::At(UiLayout::BottomLeft, at, {100, 100}), Color::white());
    auto* button = face->gameObject()->AddComponent<TouchButton>();
    button->buttonName = std::move(name);
    return button;
  }

  Canvas* canvas = nullptr;
};

TEST_F(TouchInputTest, VirtualButtonIsDownForOneFrameHeldThenUpForOneFrame) {
  OnScreenButton("Jump", {0, 0});
  Push(InputEvent::TouchDown(0, {50, 50}));
  Step();
  EXPECT_EQ(Read("Jump"), (ButtonState{true, true, false}));
  Step();
  EXPECT_EQ(Read("Jump"), (ButtonState{false, true, false}));
  Push(InputEvent::TouchUp(0, {50, 50}));
  Step();
  EXPECT_EQ(Read("Jump"), (ButtonState{false, false, true}));
  Step();
  EXPECT_EQ(Read("Jump"), (ButtonState{false, false, false}));
}

TEST_F(TouchInputTest, ATapShorterThanAFrameStillReadsAsOnePress) {
  OnScreenButton("Fire", {0, 0});
  Push(InputEvent::TouchDown(0, {50, 50}));
  Push(InputEvent::TouchUp(0, {50, 50}));
  Step();
  // Both edges fall in the same frame, so down and up are true together while held is false: the
  // finger is already gone when the state is read.
  EXPECT_EQ(Read("Fire"), (ButtonState{true, false, true}));
  Step();
  EXPECT_EQ(Read("Fire"), (ButtonState{false, false, false}));
}

TEST_F(TouchInputTest, APressMadeBetweenFramesIsReportedInTheNextFrame) {
  Step();
  // Set between two frames, the press stays invisible until the next Step(), so it is then seen as
  // a full frame's down edge like one that came from an event.
  TouchInput::SetButtonDown("Sprint");
  EXPECT_FALSE(TouchInput::GetButtonDown("Sprint"));
  Step();
  EXPECT_EQ(Read("Sprint"), (ButtonState{true, true, false}));
  TouchInput::SetButtonUp("Sprint");
  Step();
  EXPECT_EQ(Read("Sprint"), (ButtonState{false, false, true}));
}

TEST_F(TouchInputTest, TwoFingersOnTwoButtonsHoldBoth) {
  OnScreenButton("Jump", {0, 0});
  // The empty name leaves this button to work through its key code alone.
  TouchButton* key = OnScreenButton("", {300, 0});
  key->key = KeyCode::F;
  Push(InputEvent::TouchDown(0, {50, 50}));
  Push(InputEvent::TouchDown(1, {350, 50}));
  Step();
  EXPECT_TRUE(TouchInput::GetButton("Jump"));
  EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::F));
  EXPECT_FALSE(Input::GetKey(KeyCode::F));  // an on-screen key is not a keyboard key
  // Finger 0 lifts and finger 1 sends nothing, so the key must stay held without a new event.
  Push(InputEvent::TouchUp(0, {50, 50}));
  Step();
  EXPECT_FALSE(TouchInput::GetButton("Jump"));
  EXPECT_TRUE(TouchInput::GetKey(KeyCode::F));
}

TEST_F(TouchInputTest, HidingAPressedButtonReleasesIt) {
  TouchButton* button = OnScreenButton("Zoom", {0, 0});
  Push(InputEvent::TouchDown(0, {50, 50}));
  Step();
  // No TouchUp is sent: the finger is still on the glass, and hiding the button alone must give
  // the up edge. Otherwise the name would stay held for good.
  button->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(Read("Zoom"), (ButtonState{false, false, true}));
}

TEST_F(TouchInputTest, StickFeedsItsAxesAndCentresOnRelease) {
  Image* base = UiBuilder::CreatePanel(canvas->transform(), "Stick",
                                       UiLayout::At(UiLayout::BottomLeft, {100, 100}, {200, 200}),
                                       Color::white());
  Image* knob = UiBuilder::CreatePanel(
      base->transform(), "Knob", UiLayout::At(UiLayout::Center, {0, 0}, {80, 80}), Color::gray());
  // The knob covers x and y 160..240, just where the finger lands. Taken out of raycasts, it lets
  // the touch reach the base, which carries the joystick.
  knob->raycastTarget = false;
  auto* stick = base->gameObject()->AddComponent<TouchJoystick>();
  stick->knob = knob->rectTransform();
  // The stick's centre is at (200, 200).
  Push(InputEvent::TouchDown(2, {200, 200}));
  // The finger travels 50 from the centre and the axis reads 0.5, so full deflection is at 100,
  // the same as half the base's width.
  Push(InputEvent::TouchMove(2, {250, 200}));
  Step();
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Joystick Move X"), 0.5f);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Joystick Move Y"), 0);
  Push(InputEvent::TouchMove(2, {500, 200}));  // beyond the range: held at its edge
  Step();
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Joystick Move X"), 1);
  // The knob stops at 200 + 100 = 300 although the finger is at 500.
  EXPECT_NEAR(knob->transform()->Position().x, 300, 1e-3);
  Push(InputEvent::TouchUp(2, {500, 200}));
  Step();
  EXPECT_EQ(TouchInput::GetAxis("Joystick Move X"), 0.0f);
  EXPECT_NEAR(knob->transform()->Position().x, 200, 1e-3);
}

TEST_F(TouchInputTest, PadFeedsLookAxesWithTheMotionOfEachFrame) {
  Image* area = UiBuilder::CreatePanel(canvas->transform(), "Look",
                                       UiLayout::Between({0.5f, 0}, {1, 1}), Color::clear());
  area->gameObject()->AddComponent<TouchPad>();
  // The pad covers the right half of the screen, x 960..1920, so the drag starts inside it.
  Push(InputEvent::TouchDown(0, {1500, 500}));
  Push(InputEvent::TouchMove(0, {1520, 500}));
  Step();
  Push(InputEvent::TouchMove(0, {1540, 490}));
  Step();
  // The second frame moved the finger by (20, -10), which reads as (2, -1): a tenth per pixel. The
  // 20 pixels of the first frame must not be added in.
  EXPECT_NEAR(TouchInput::GetAxis("Mouse X"), 2.0f, 1e-5);
  EXPECT_NEAR(TouchInput::GetAxis("Mouse Y"), -1.0f, 1e-5);
  // A finger resting on the pad gives no motion, so the axis falls back to exactly zero instead of
  // keeping its last value.
  Step();
  EXPECT_EQ(TouchInput::GetAxis("Mouse X"), 0.0f);
}

TEST_F(TouchInputTest, DesktopKeysFeedTheSameNames) {
  Push(InputEvent::Key(KeyCode::D, true));
  Push(InputEvent::Key(KeyCode::Space, true));
  Push(InputEvent::Pad(PadButton::Y, true));
  // The axes are read after 17 frames, by which time a gradual rise has to have reached the full
  // value of 1.
  Step(17);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Joystick Move X"), 1);
  EXPECT_TRUE(TouchInput::GetButton("Jump"));
  EXPECT_TRUE(TouchInput::GetButton("Brake"));  // Space is a car's handbrake too
  EXPECT_TRUE(TouchInput::GetKey(KeyCode::E));  // pad Y stands for key E
}

TEST_F(TouchInputTest, PadBHoldsTheHandbrake) {
  Push(InputEvent::Pad(PadButton::B, true));
  Step();
  EXPECT_EQ(Read("Brake"), (ButtonState{true, true, false}));
  // Pad B feeds the brake alone, while Space feeds both the brake and the jump.
  EXPECT_FALSE(TouchInput::GetButton("Jump"));
  Push(InputEvent::Pad(PadButton::B, false));
  Step();
  EXPECT_EQ(Read("Brake"), (ButtonState{false, false, true}));
}

TEST_F(TouchInputTest, PadTriggersReadAsButtons) {
  Step();
  // A trigger is analogue: 0.9 counts as pressed and 0.1 as released. The frame in between has no
  // event, so the held state must carry over by itself.
  Push(InputEvent::Pad(PadAxis::RightTrigger, 0.9f));
  Step();
  EXPECT_EQ(Read("Fire"), (ButtonState{true, true, false}));
  Step();
  EXPECT_EQ(Read("Fire"), (ButtonState{false, true, false}));
  Push(InputEvent::Pad(PadAxis::RightTrigger, 0.1f));
  Step();
  EXPECT_EQ(Read("Fire"), (ButtonState{false, false, true}));
}

TEST_F(TouchInputTest, LeftClickFiresOnlyOffTheInterface) {
  UiBuilder::CreateButton(canvas->transform(), "Menu",
                          UiLayout::At(UiLayout::BottomLeft, {0, 0}, {200, 200}), "MENU");
  Step();
  // This point is the middle of the 200 by 200 menu button, so the interface takes the click.
  Push(InputEvent::MouseButton(0, true, {100, 100}));
  Step();
  EXPECT_FALSE(TouchInput::GetButtonDown("Fire"));
  // The button has to come up first, or the press at {1000, 600} would not be a new down edge.
  Push(InputEvent::MouseButton(0, false, {100, 100}));
  Step();
  Push(InputEvent::MouseButton(0, true, {1000, 600}));
  Step();
  EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
}

TEST_F(TouchInputTest, UnknownNamesReadNothingAndAreLoggedOnce) {
  Step();
  EXPECT_EQ(TouchInput::GetAxis("Steer"), 0.0f);
  EXPECT_EQ(TouchInput::GetAxis("Steer"), 0.0f);
  EXPECT_FALSE(TouchInput::GetButton("Boost"));
  EXPECT_FALSE(TouchInput::GetButtonDown("Boost"));
  // Two reads of the same name leave one line, and GetButton and GetButtonDown share the record
  // for "Boost", so polling an unknown name in each frame does not flood the log.
  EXPECT_EQ(log.Count("Touch input axis \"Steer\" is not registered"), 1u);
  EXPECT_EQ(log.Count("Touch input button \"Boost\" is not registered"), 1u);
  TouchInput::RegisterButton("Boost");
  EXPECT_FALSE(TouchInput::GetButton("Boost"));
  // The one line left is the earlier warning: once registered, the name reads as not held and adds
  // nothing to the log.
  EXPECT_EQ(log.Count("Boost"), 1u);
}

}  // namespace
}  // namespace iron
