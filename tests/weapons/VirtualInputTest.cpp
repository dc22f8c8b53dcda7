// The weapon buttons of a form's panel through real pointer events on a canvas: one-frame
// down and up, a button hidden while held lets go, the last button of a name wins, and
// unknown names or buttons gone with their scene read false.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "support/EngineFixture.h"
#include "weapons/VirtualButton.h"
#include "weapons/VirtualInput.h"

namespace iron {
namespace {

// Pointer only queues a mouse event; the next Step delivers it through the canvas to the button
// under that point, and the result is then read by name from VirtualInput. Tests step once after
// creating a button, before asking for its centre or pressing it. The table of names is static, so
// it is cleared around each test.
class VirtualInputTest : public testing::EngineTest {
 protected:
  VirtualInputTest() {
    VirtualInput::Clear();
    // Buttons are placed from the bottom right corner, so a fixed resolution keeps their screen
    // positions the same in every run.
    Screen::SetResolution(960, 540);
    canvas = UiBuilder::CreateCanvas(scene(), "Controls");
  }
  ~VirtualInputTest() override { VirtualInput::Clear(); }

  VirtualButton* Button(const std::string& name, Vector2 at) {
    Image* face = UiBuilder::CreatePanel(canvas->transform(), name,
                                         UiLayout::At(UiLayout::BottomRight, at, {160, 160}),
                                         Color::white());
    auto* button = face->gameObject()->AddComponent<VirtualButton>();
    // The name is set after AddComponent has returned, so anything the button does while being
    // added cannot know it yet.
    button->inputName = name;
    button->pressColor = Color::red();
    return button;
  }
  // Taken from the laid-out rectangle, so the tests need not work out anchors and offsets
  // themselves.
  static Vector2 Centre(VirtualButton* button) {
    return button->GetComponent<RectTransform>()->ScreenRect().Center();
  }
  static void Pointer(Vector2 at, bool down) {
    Input::Queue().Push(InputEvent::MouseButton(0, down, at));
  }
  struct Reading {
    bool held, down, up;
  };
  static Reading Read(std::string_view name) {
    return {VirtualInput::GetButton(name), VirtualInput::GetButtonDown(name),
            VirtualInput::GetButtonUp(name)};
  }

  Canvas* canvas = nullptr;
};

TEST_F(VirtualInputTest, DownAndUpLastOneFrameAndHeldLastsThePress) {
  VirtualButton* gun = Button("Gun", {-200, 200});
  Step();
  const Vector2 at = Centre(gun);
  struct Frame {
    const char* what;
    int pointer;  // 1 press, 0 release, -1 nothing
    Reading expected;
  };
  // The frames build on each other and their order matters. The press frame reads as both held and
  // down, the release frame as up only, and the -1 frames push nothing, so down and up have to
  // expire by themselves.
  const Frame frames[] = {
      {"idle", -1, {false, false, false}},
      {"pressed", 1, {true, true, false}},
      {"still held", -1, {true, false, false}},
      {"released", 0, {false, false, true}},
      {"idle again", -1, {false, false, false}},
  };
  for (const Frame& f : frames) {
    if (f.pointer >= 0) Pointer(at, f.pointer == 1);
    Step();
    const Reading r = Read("Gun");
    EXPECT_EQ(r.held, f.expected.held) << f.what;
    EXPECT_EQ(r.down, f.expected.down) << f.what;
    EXPECT_EQ(r.up, f.expected.up) << f.what;
  }
}

TEST_F(VirtualInputTest, TheFaceTakesThePressColourWhileHeld) {
  VirtualButton* gun = Button("Gun", {-200, 200});
  Step();
  auto* face = gun->GetComponent<Image>();
  Pointer(Centre(gun), true);
  Step();
  EXPECT_EQ(face->color, Color::red());
  Pointer(Centre(gun), false);
  Step();
  // White is the colour the panel was created with, so the release restores the old colour.
  EXPECT_EQ(face->color, Color::white());
}

TEST_F(VirtualInputTest, AButtonHiddenWhileHeldLetsGo) {
  VirtualButton* gun = Button("Gun", {-200, 200});
  Step();
  Pointer(Centre(gun), true);
  Step();
  ASSERT_TRUE(VirtualInput::GetButton("Gun"));
  // There is no step before the next two checks: hiding the button releases it at once, and the
  // release still lasts until the following frame.
  gun->gameObject()->SetActive(false);
  EXPECT_FALSE(VirtualInput::GetButton("Gun"));
  EXPECT_TRUE(VirtualInput::GetButtonUp("Gun"));
  Step();
  EXPECT_FALSE(VirtualInput::GetButtonUp("Gun"));
}

TEST_F(VirtualInputTest, TheLastButtonOfANameWins) {
  VirtualButton* first = Button("Gun", {-200, 200});
  Step();
  // 300 units left of the first button and 160 wide, so the two do not overlap and each press
  // reaches just one.
  VirtualButton* second = Button("Gun", {-500, 200});
  Step();
  Pointer(Centre(first), true);
  Step();
  // The first button is really pressed here, but the name now belongs to the second.
  EXPECT_FALSE(VirtualInput::GetButton("Gun"));
  Pointer(Centre(first), false);
  Pointer(Centre(second), true);
  Step();
  EXPECT_TRUE(VirtualInput::GetButton("Gun"));
}

TEST_F(VirtualInputTest, UnknownNamesAndDeadButtonsReadFalse) {
  VirtualButton* gun = Button("Gun", {-200, 200});
  Step();
  Pointer(Centre(gun), true);
  Step();
  // "Gun" is held during these reads, so "gun" would read true if case were ignored.
  for (const char* name : {"Laser", "", "gun"}) {
    const Reading r = Read(name);
    EXPECT_FALSE(r.held || r.down || r.up) << name;
  }
  // Destroyed while still held, so a stale entry would go on reading as pressed.
  Destroy(gun->gameObject());
  Step();
  const Reading r = Read("Gun");
  EXPECT_FALSE(r.held || r.down || r.up);
}

}  // namespace
}  // namespace iron
