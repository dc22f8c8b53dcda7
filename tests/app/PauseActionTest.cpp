// Escape on desktop: the scene's resume button while its pause menu is open, else its pause
// button, and nothing at all in a scene that offers neither.
#include <gtest/gtest.h>

#include "app/PauseAction.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Checks which object names count as a given action, then presses that action in a live scene. The
// name table calls PauseAction::Names directly and needs no scene. The scene tests build buttons
// on one canvas, change what is active or interactable, and check both the result of Press and the
// click counters their listeners raise.
struct NameCase {
  const char* objectName;
  const char* action;
  bool names;
};

class PauseNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PauseNameTest, ButtonNamesAreReadLoosely) {
  EXPECT_EQ(PauseAction::Names(GetParam().objectName, GetParam().action), GetParam().names)
      << GetParam().objectName;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PauseNameTest,
    ::testing::Values(NameCase{"Pause", "Pause", true}, NameCase{"PauseButton", "Pause", true},
                      NameCase{"btn_pause", "Pause", true}, NameCase{"Pause Btn", "Pause", true},
                      NameCase{"Resume", "Resume", true},
                      // The test panel's timer buttons are not the pause action.
                      NameCase{"Pause Timer", "Pause", false}, NameCase{"Paused", "Pause", false},
                      NameCase{"Resume", "Pause", false}));

class PauseActionTest : public testing::EngineTest {
 protected:
  PauseActionTest() {
    Screen::SetResolution(1280, 720);
    canvas = UiBuilder::CreateCanvas(scene(), "Canvas");
  }
  // The listener keeps a reference to the counter, so the counter has to outlive every press; the
  // tests hold it as a local of the test body.
  Button* Make(const char* name, int& clicks) {
    Button* b = UiBuilder::CreateButton(canvas->transform(), name,
                                        UiLayout::At(UiLayout::Center, {0, 0}, {200, 100}), name);
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }

  Canvas* canvas = nullptr;
};

TEST_F(PauseActionTest, EscapePausesThenResumes) {
  int paused = 0, resumed = 0;
  Button* pause = Make("Pause", paused);
  Button* resume = Make("Resume", resumed);
  // Both buttons exist from the start, so resume has to be inactive first, or it would be taken
  // for an open pause menu.
  resume->gameObject()->SetActive(false);
  Step();
  EXPECT_TRUE(PauseAction::Press(scene()));
  EXPECT_EQ(paused, 1);
  // The pause menu opens over the button.
  resume->gameObject()->SetActive(true);
  EXPECT_TRUE(PauseAction::Press(scene()));
  EXPECT_EQ(resumed, 1);
  // The pause button is still active here, so an unchanged count shows that one press clicks one
  // button.
  EXPECT_EQ(paused, 1);
  (void)pause;
}

TEST_F(PauseActionTest, HiddenOrDisabledButtonsAreNotPressed) {
  int clicks = 0;
  Button* pause = Make("Pause", clicks);
  pause->interactable = false;
  EXPECT_FALSE(PauseAction::Press(scene()));
  pause->interactable = true;
  // The button is interactable again by now, so this refusal can come from its inactive parent
  // canvas alone.
  canvas->gameObject()->SetActive(false);
  EXPECT_FALSE(PauseAction::Press(scene()));
  EXPECT_EQ(clicks, 0);
}

TEST_F(PauseActionTest, ASceneWithoutAPauseActionIgnoresEscape) {
  int clicks = 0;
  Make("Play", clicks);
  EXPECT_FALSE(PauseAction::Press(scene()));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace iron
