// The cool-down drawn on an attack or weapon button, on a fixed step: a switched-off button, a
// hidden one and a launcher that must wait, each shown full just after the use, shrinking with
// game time and gone once ready again.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/packages/Launcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/gameplay/CoolDownDial.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class CoolDownDialTest : public testing::EngineTest {
 protected:
  CoolDownDialTest() { canvas = UiBuilder::CreateCanvas(scene(), "Controls"); }

  Button* Face() {
    return UiBuilder::CreateButton(canvas->transform(), "Attack",
                                   UiLayout::At(UiLayout::Center, {0, 0}, {160, 160}), "GO");
  }
  static float Shown(const CoolDownDial& dial) {
    const Image* fill = dial.fill.get();
    return fill->Enabled() ? fill->FillAmount() : 0;
  }

  Canvas* canvas = nullptr;
};

// Seconds after the use, and the part of a 2 s cool-down still drawn.
struct Moment {
  float after;
  float left;
};
constexpr Moment kTwoSeconds[] = {{0.02f, 0.99f}, {0.5f, 0.75f}, {1.0f, 0.5f}, {1.5f, 0.25f}, {2.0f, 0}};

TEST_F(CoolDownDialTest, ASwitchedOffButtonShowsItsTimeRunningDown) {
  Button* button = Face();
  CoolDownDial* dial = CoolDownDial::Attach(*button->gameObject(), button->transform());
  dial->button = button;
  dial->seconds = 2;
  Step();
  EXPECT_EQ(Shown(*dial), 0) << "ready: nothing drawn";
  button->interactable = false;
  float elapsed = 0;
  for (const Moment& m : kTwoSeconds) {
    const int frames = static_cast<int>((m.after - elapsed) / kStep + 0.5f);
    Step(frames);
    elapsed += static_cast<float>(frames) * kStep;
    EXPECT_NEAR(Shown(*dial), m.left, 0.011f) << m.after << " s after";
  }
  button->interactable = true;
  Step();
  EXPECT_EQ(Shown(*dial), 0);
}

TEST_F(CoolDownDialTest, AHiddenButtonsHolderShowsTheTimeUntilItReturns) {
  Image* holder = UiBuilder::CreatePanel(canvas->transform(), "Slot", UiLayout::At(UiLayout::Center, {0, 0}, {160, 160}),
                                         Color::white());
  Button* button = UiBuilder::CreateButton(holder->transform(), "Attack", UiLayout::Fill(), "GO");
  CoolDownDial* dial = CoolDownDial::Attach(*holder->gameObject(), holder->transform());
  dial->hidden = button->gameObject();
  dial->seconds = 4;
  Step();
  button->gameObject()->SetActive(false);
  Step(100);
  EXPECT_NEAR(Shown(*dial), 0.5f, 0.011f);
  // Counted from the frame that first sees it hidden.
  Step(101);
  EXPECT_EQ(Shown(*dial), 0);
}

TEST_F(CoolDownDialTest, ALauncherShowsTheWaitForItsNextShot) {
  GameObject* pod = scene().CreateGameObject("Pod");
  auto* launcher = pod->AddComponent<Launcher>();
  launcher->projectile = scene().CreateTemplate("Shot");
  launcher->rate = 0.5f;
  Button* button = Face();
  CoolDownDial* dial = CoolDownDial::Attach(*button->gameObject(), button->transform());
  dial->launcher = launcher;
  Step();
  EXPECT_EQ(Shown(*dial), 0);
  ASSERT_TRUE(launcher->Fire());
  Step(50);
  EXPECT_NEAR(Shown(*dial), 0.5f, 0.011f);
  Step(50);
  EXPECT_EQ(Shown(*dial), 0);
  EXPECT_TRUE(launcher->CanFire());
}

}  // namespace
}  // namespace iron
