// The main menu's panels as a player meets them with the mouse: each one, once open, is drawn
// above everything on the screen and takes every click until it closes; progress is wiped only
// after the reset question is answered; the makers' tools show only in a developer run.
#include <gtest/gtest.h>

#include "ads/CrossPromotion.h"
#include "ads/QuorvelSDK.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/SaveData.h"
#include "menus/DeveloperTools.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "scenes/GameScenes.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class MenuPanelsTest : public testing::EngineTest {
 protected:
  MenuPanelsTest() {
    GameManager::ResetForTests();
    CrossPromotion::ResetForTests();
    StoredSettings::SetInt("Privacy", 1);
    RegisterGameScenes(engine().Scenes());
  }
  ~MenuPanelsTest() override {
    GameManager::ResetForTests();
    CrossPromotion::ResetForTests();
    QuorvelSDK::Instance = nullptr;
    DeveloperTools::SetEnabled(false);
  }

  void OpenMainMenu() {
    ASSERT_TRUE(engine().Scenes().LoadNow("MainMenu"));
    Step(3);
  }
  static GameObject* Object(std::string_view name) { return GameObject::Find(name); }
  static Vector2 CentreOf(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenRect().Center(); }
  // A press and release with the mouse, a frame apart, as a player clicks.
  void Click(Vector2 at) {
    Input::Queue().Push(InputEvent::MouseMove(at));
    Input::Queue().Push(InputEvent::MouseButton(0, true, at));
    Step();
    Input::Queue().Push(InputEvent::MouseButton(0, false, at));
    Step();
  }
  // The object whose graphic the pointer meets first at a point.
  static GameObject* TopmostAt(Vector2 at) {
    Graphic* top = EventSystem::Current()->RaycastTopmost(at);
    return top != nullptr ? top->gameObject() : nullptr;
  }
  static bool Shown(std::string_view name) {
    GameObject* go = Object(name);
    return go != nullptr && go->ActiveInHierarchy();
  }
  static void CloseDailyRewards() { GameObject::Find("DailyRewardsPanel")->SetActive(false); }
};

struct PanelCase {
  const char* opener;  // the button on the menu that opens it
  const char* panel;
  const char* close;   // the panel's own button that closes it
};

class MenuPanelOrderTest : public MenuPanelsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(MenuPanelOrderTest, AnOpenPanelIsOnTopAndTakesEveryClickUntilItCloses) {
  const PanelCase& c = GetParam();
  OpenMainMenu();
  CloseDailyRewards();
  Click(CentreOf(Object(c.opener)));
  ASSERT_TRUE(Shown(c.panel)) << c.opener;
  Step(20);  // past the opening ease

  GameObject* panel = Object(c.panel);
  // Every button of the panel is whole on screen: nothing of the menu lies over it.
  for (Button* button : panel->GetComponentsInChildren<Button>()) {
    GameObject* top = TopmostAt(CentreOf(button->gameObject()));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == button->gameObject() || top->transform()->IsChildOf(*button->transform()))
        << button->gameObject()->name << " is covered by " << top->name;
  }
  // What lies beneath does not answer: not the play button, not the promotion. (A point that
  // falls on one of the panel's own buttons is not clicked: that button would answer.)
  for (const char* beneath : {"PLAY Button", "HELP Button", "Daily Button", "BannerPanel"}) {
    GameObject* under = Object(beneath);
    ASSERT_NE(under, nullptr) << beneath;
    if (!under->ActiveInHierarchy()) continue;
    GameObject* top = TopmostAt(CentreOf(under));
    ASSERT_NE(top, nullptr) << beneath;
    EXPECT_TRUE(top->transform()->IsChildOf(*panel->transform())) << beneath << " answers through the panel";
    Button* own = top->GetComponentInParent<Button>();
    if (own != nullptr && own->transform()->IsChildOf(*panel->transform())) continue;
    Click(CentreOf(under));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "MainMenu") << beneath;
    EXPECT_TRUE(Shown(c.panel)) << beneath;
  }
  EXPECT_FALSE(Shown("DailyRewardsPanel") && std::string_view(c.panel) != "DailyRewardsPanel");

  Click(CentreOf(Helper::FindChild(panel, c.close)));
  EXPECT_FALSE(Shown(c.panel));
  Click(CentreOf(Object("PLAY Button")));
  Step(3);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PlayerSelection");
}

INSTANTIATE_TEST_SUITE_P(Panels, MenuPanelOrderTest,
                         ::testing::Values(PanelCase{"HELP Button", "HelpPanel", "CLOSE Button"},
                                           PanelCase{"EXIT Button", "ExitPanel", "NO Button"},
                                           PanelCase{"Daily Button", "DailyRewardsPanel", "CLOSE Button"},
                                           PanelCase{"RESET Button", "ResetPanel", "CANCEL Button"},
                                           PanelCase{"SETTINGS Button", "SettingsPanel", "CLOSE Button"}));

TEST_F(MenuPanelsTest, ResetWipesProgressOnlyOnceTheQuestionIsAnswered) {
  OpenMainMenu();
  CloseDailyRewards();
  SaveData::Instance->Coins = 900;
  Click(CentreOf(Object("RESET Button")));
  ASSERT_TRUE(Shown("ResetPanel"));
  EXPECT_EQ(SaveData::Instance->Coins, 900);
  Click(CentreOf(Helper::FindChild(Object("ResetPanel"), "CANCEL Button")));
  EXPECT_FALSE(Shown("ResetPanel"));
  EXPECT_EQ(SaveData::Instance->Coins, 900);

  Click(CentreOf(Object("RESET Button")));
  Step(20);
  Click(CentreOf(Helper::FindChild(Object("ResetPanel"), "ERASE Button")));
  EXPECT_FALSE(Shown("ResetPanel"));
  EXPECT_EQ(SaveData::Instance->Coins, 0);
}

TEST_F(MenuPanelsTest, TheMakersToolsShowOnlyInADeveloperRun) {
  for (const bool developer : {false, true}) {
    DeveloperTools::SetEnabled(developer);
    OpenMainMenu();
    EXPECT_EQ(Object("ADS DEBUG Button") != nullptr, developer) << developer;
    EXPECT_EQ(Shown("DebugPanel"), developer) << developer;
  }
}

}  // namespace
}  // namespace iron
