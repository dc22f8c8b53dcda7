// The menu scenes played through as a new player would: splash and consent, the main menu
// with its day-1 reward, character selection, level selection and into the gameplay scene.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "menus/DailyRewards.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerSelection.h"
#include "menus/SplashScript.h"
#include "ads/CrossPromotion.h"
#include "ads/QuorvelSDK.h"
#include "platform/core/SceneManager.h"
#include "platform/services/DateTimeText.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Loads menu scenes by name, presses the buttons those scenes built and steps frames until the
// next scene should be active. One test follows a single save from splash to gameplay, then starts
// a second session to see what was stored; the other loads two scenes directly and goes back from
// each. GameManager and CrossPromotion hold process-wide state, so the fixture resets both before
// and after a test, and it registers the scenes before a load asks for them by name.
class MenuFlowTest : public testing::EngineTest {
 protected:
  MenuFlowTest() {
    GameManager::ResetForTests();
    CrossPromotion::ResetForTests();
    DateTimeText::SetCultureForTests("en-US");
    RegisterGameScenes(engine().Scenes());
  }
  ~MenuFlowTest() override {
    GameManager::ResetForTests();
    CrossPromotion::ResetForTests();
    QuorvelSDK::Instance = nullptr;
    DateTimeText::SetCultureForTests("");
  }
  static std::string Active() { return SceneManager::GetActiveScene().Name(); }
  template <class T>
  static T* Find(const char* name) {
    // Null stands for either a missing object or one without a T, so the tests assert on the
    // result before using it.
    GameObject* go = GameObject::Find(name);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(MenuFlowTest, NewPlayerGoesFromSplashToALevelAndKeepsWhatWasClaimed) {
  ASSERT_TRUE(engine().Scenes().LoadNow("SplashScreen"));
  Step(5);
  auto* splash = Find<SplashScript>("SplashScript");
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(splash->PrivacyPanel->ActiveSelf());
  splash->UserAccept();
  Step(320);
  ASSERT_EQ(Active(), "MainMenu");
  EXPECT_TRUE(log.Contains("Ad network SDK initialised"));

  Step(5);
  auto* rewards = Find<DailyRewards>("DailyRewards");
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(rewards->dailyRewardsPanel->ActiveSelf());
  rewards->claimBtn->Press();
  // The whole balance is compared, not the gain, so new starting coins would break this as surely
  // as a changed reward.
  EXPECT_EQ(SaveData::Instance->Coins, 100);
  GameObject::Find("PLAY Button")->GetComponent<Button>()->Press();
  Step(3);
  ASSERT_EQ(Active(), "PlayerSelection");

  auto* selection = Find<PlayerSelection>("PlayerSelection");
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(SaveData::Instance->players.size(), 4u);
  EXPECT_TRUE(selection->Selection_UI.PlayLevelsBtn->gameObject()->ActiveSelf());
  selection->Selection_UI.PlayLevelsBtn->Press();
  Step(10);
  ASSERT_EQ(Active(), "LevelSelection");

  auto* levels = Find<LevelSelection>("LevelSelection");
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->Buttons().size(), 6u);
  EXPECT_FALSE(levels->Buttons()[1]->interactable);
  // Buttons count from 0 and levels from 1: pressing button 0 must leave CurrentLevel at 1.
  levels->Buttons()[0]->Press();
  Step(200);
  EXPECT_EQ(Active(), "GamePlay");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);

  // A second run: the session is started anew, so the coins and the claim below must come from
  // what was stored.
  GameManager::ResetForTests();
  GameManager::Instance().StartSession();
  EXPECT_EQ(SaveData::Instance->Coins, 100);
  EXPECT_TRUE(SaveData::Instance->dailyRewardsData->rewards[0].isClaimed);
  // front() is not reached on an empty list, because gtest evaluates the streamed text only when
  // the check fails.
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << log.Lines(LogLevel::Error).front();
}

TEST_F(MenuFlowTest, EachMenuSceneBuildsAndGoesBack) {
  StoredSettings::SetInt("Privacy", 1);
  struct Case {
    const char* scene;
    const char* back;
    const char* button;
  };
  for (const Case c : {Case{"PlayerSelection", "MainMenu", "BACK Button"},
                       Case{"LevelSelection", "PlayerSelection", "BACK Button"}}) {
    ASSERT_TRUE(engine().Scenes().LoadNow(c.scene));
    Step(3);
    GameObject::Find(c.button)->GetComponent<Button>()->Press();
    Step(10);
    EXPECT_EQ(Active(), c.back) << c.scene;
  }
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace iron
