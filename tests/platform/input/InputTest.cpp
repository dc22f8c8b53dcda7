// Input: keys over frames, the smoothed named axes, named buttons, mouse, touches, the pad,
// losing focus, scripted events for later frames and unknown names.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class InputTest : public testing::EngineTest {
 protected:
  // A queued event does not show in the readings until the next Step takes it in.
  void Push(const InputEvent& e) { Input::Queue().Push(e); }
  void Key(KeyCode k, bool down) { Push(InputEvent::Key(k, down)); }

  // The three readings of one key in the order down, held, up, compared as a whole so that an
  // unexpected extra edge fails the test too.
  struct KeyState {
    bool down, held, up;
    bool operator==(const KeyState&) const = default;
  };
  static KeyState Read(KeyCode k) {
    return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)};
  }
};

TEST_F(InputTest, KeyIsDownThenHeldThenUpOverThreeFrames) {
  Key(KeyCode::E, true);
  Step();
  EXPECT_EQ(Read(KeyCode::E), (KeyState{true, true, false}));
  Step();
  EXPECT_EQ(Read(KeyCode::E), (KeyState{false, true, false}));
  Key(KeyCode::E, false);
  Step();
  EXPECT_EQ(Read(KeyCode::E), (KeyState{false, false, true}));
  Step();
  EXPECT_EQ(Read(KeyCode::E), (KeyState{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameReadsAsBothAndNotHeld) {
  Key(KeyCode::Space, true);
  Key(KeyCode::Space, false);
  Step();
  // Both edges are reported although the key is no longer held at the end of the frame. A tap
  // shorter than a frame would otherwise be lost.
  EXPECT_EQ(Read(KeyCode::Space), (KeyState{true, false, true}));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, RepeatedKeyDownsFromAHeldKeyAreNotNewPresses) {
  Key(KeyCode::W, true);
  Step();
  Key(KeyCode::W, true);  // the system's key repeat
  Step();
  EXPECT_EQ(Read(KeyCode::W), (KeyState{false, true, false}));
}

TEST_F(InputTest, ScriptedEventsArriveInTheirFrame) {
  // Frames count from 1, so after Step(2) the event for frame 3 is still waiting and the next Step
  // delivers it.
  Input::Queue().PushAtFrame(3, InputEvent::Key(KeyCode::P, true));
  Input::Queue().PushAtFrame(4, InputEvent::Key(KeyCode::P, false));
  Step(2);
  EXPECT_FALSE(Input::GetKey(KeyCode::P));
  Step();
  EXPECT_EQ(Time::FrameCount(), 3u);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
}

// At 0.02 s a frame the axis moves 0.06 a frame toward where it is pushed.
TEST_F(InputTest, HorizontalAxisRisesToOneAndFallsBackToZero) {
  Key(KeyCode::D, true);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  // Seventeen frames in all: 16 would reach 0.96, and the next would give 1.02 but is stopped at
  // 1.
  Step(16);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  Key(KeyCode::D, false);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.94f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  // Seventeen steps down from 1 would overshoot to -0.02, so the axis has to stop at 0 and not
  // swing past it.
  Step(16);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // exactly 0, not almost
}

TEST_F(InputTest, ReversingSnapsThroughTheCentre) {
  Key(KeyCode::UpArrow, true);
  Step(20);
  Key(KeyCode::UpArrow, false);
  Key(KeyCode::S, true);
  // The axis stood at +1. Pushing the other way restarts it from 0, so one frame gives -0.06;
  // without the snap it would read 0.94.
  Step();
  EXPECT_NEAR(Input::GetAxis("Vertical"), -0.06f, 1e-5);
}

TEST_F(InputTest, StickBeyondItsDeadZoneDrivesTheAxisAtOnce) {
  // This small deflection lies inside the dead zone and reads as exactly 0.
  Push(InputEvent::Pad(PadAxis::LeftX, 0.1f));
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  Push(InputEvent::Pad(PadAxis::LeftX, -1.0f));
  // Past the dead zone the rest of the travel is stretched over 0 to 1. The expected 0.5 fits a
  // zone of 0.19: (0.595 - 0.19) / 0.81 = 0.5. The stick also skips the 0.06 a frame that keys are
  // held to.
  Push(InputEvent::Pad(PadAxis::LeftY, 0.595f));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4);
}

TEST_F(InputTest, PadButtonsAreKeysAndFeedNamedButtons) {
  Push(InputEvent::Pad(PadButton::A, true));
  Step();
  // One press shows up as a key and through two named buttons, Jump and Submit.
  EXPECT_TRUE(Input::GetKeyDown(KeyOf(PadButton::A)));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Submit"));
}

TEST_F(InputTest, MouseMotionButtonsAndWheel) {
  // Gives the next frame a known starting point, so its delta is 130 - 100 = 30 and 90 - 100 =
  // -10. The named mouse axes read a tenth of that.
  Push(InputEvent::MouseMove({100, 100}));
  Step();
  Push(InputEvent::MouseMove({130, 90}));
  Push(InputEvent::MouseButton(1, true, {130, 90}));
  Push(InputEvent::MouseScroll({0, 2}));
  Step();
  EXPECT_EQ(Input::MousePosition(), Vector2(130, 90));
  EXPECT_EQ(Input::MouseDelta(), Vector2(30, -10));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetButton("Fire2"));
  Step();
  // Motion belongs to the frame it happened in and falls back to zero, while the button stays held
  // until it is released.
  EXPECT_EQ(Input::MouseDelta(), Vector2(0, 0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, TouchesBeginMoveStayAndEnd) {
  Push(InputEvent::TouchDown(4, {10, 20}));
  Push(InputEvent::TouchDown(7, {500, 20}));
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
  Push(InputEvent::TouchMove(4, {15, 25}));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 5));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Push(InputEvent::TouchUp(4, {15, 25}));
  Step();
  // An ended touch stays listed for one frame so that its end can be seen, and is dropped in the
  // next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  // Finger 7 has moved from index 1 to index 0. The index may change from frame to frame, so a
  // finger has to be followed by its fingerId.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  // An index out of range returns a touch with fingerId 0 and logs a line.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_TRUE(log.Contains("Input.GetTouch: index 5 is out of range (1 touches)"));
}

TEST_F(InputTest, LosingFocusLetsGoOfEverything) {
  Key(KeyCode::A, true);
  Push(InputEvent::TouchDown(0, {1, 1}));
  Push(InputEvent::Pad(PadAxis::LeftY, 1));
  Step();
  // No release is sent for the key, the finger or the stick. This one event has to produce the
  // key's up edge, cancel the touch and centre the stick.
  Push(InputEvent::LostFocus());
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 0);
}

TEST_F(InputTest, BadEventsAreIgnored) {
  // Not-a-number has to be stopped on the way in: any later arithmetic with it, such as a mouse
  // delta, would give not-a-number again.
  Push(InputEvent::MouseMove({std::nanf(""), 3}));
  Push(InputEvent::Pad(PadAxis::RightX, std::nanf("")));
  Push(InputEvent::TouchMove(9, {3, 3}));  // a finger that never touched
  Push(InputEvent::Key(KeyCode::Count, true));
  Step();
  EXPECT_EQ(Input::MousePosition(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightX), 0);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, UnknownAxisAndButtonReadZeroAndAreLoggedOnce) {
  Step();
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
  // Asked twice but logged once, so a script polling every frame does not flood the log. Axes and
  // buttons are tracked apart, since the same name gets one line for each.
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
  EXPECT_FALSE(Input::GetButtonDown("Throttle"));
  EXPECT_EQ(log.Count("Input axis \"Throttle\" is not set up"), 1u);
  EXPECT_EQ(log.Count("Input button \"Throttle\" is not set up"), 1u);
}

TEST_F(InputTest, EveryKeyHasAName) {
  // Code 0 is left out, and each code from 1 up must have a name of its own that is neither empty
  // nor "None".
  for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
    EXPECT_NE(KeyCodeName(static_cast<KeyCode>(i)), "None") << i;
    EXPECT_FALSE(KeyCodeName(static_cast<KeyCode>(i)).empty()) << i;
  }
  EXPECT_EQ(KeyCodeName(KeyOf(PadButton::Y)), "JoystickButton3");
}

}  // namespace
}  // namespace iron
