// The first screens: the consent question and what it leaves in the stored settings, the ads
// starting only after an answer, the loading bar, the consent gate, and the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenusTestSupport.h"
#include "menus/ConsentScript.h"
#include "menus/MainMenu.h"
#include "menus/Splash.h"
#include "menus/SplashScreen.h"
#include "menus/SplashScript.h"
#include "platform/core/SceneManager.h"
#include "platform/packages/AdMediation.h"
#include "platform/services/Application.h"

namespace iron {
namespace {

// Steps the start-up screens through simulated time, 50 steps to a second, and checks the stored
// settings, the ad mediation state and the active scene. Settings and fields are put in place
// before an object wakes, because the screens choose their path when they start. Tests that run
// several cases unload the scene they reached, so that the next case starts outside it. A second
// fixture further down does the same for the main menu, working against the save instead of the
// consent settings.
class SplashTest : public testing::MenusTest {
 protected:
  SplashTest() {
    engine().Scenes().Register("MainMenu", 1, [](Scene&) {});
    // 0.1 s is five steps, so the ten steps used below are enough to see the ads started.
    AdMediation::Get().settings.initializationDelay = 0.1f;
  }
  // The ad wrapper shares the object with the splash script and wakes with it. Both panels begin
  // hidden, so an active one is the script's own choice.
  SplashScript* Splash() {
    GameObject* go = Asleep("Splash");
    go->AddComponent<QuorvelSDK>();
    auto* splash = go->AddComponent<SplashScript>();
    splash->PrivacyPanel = Asleep("Privacy", go);
    splash->LoadingPanel = Asleep("Loading", go);
    Wake(go);
    Step();
    return splash;
  }
  static bool AdsStarted() { return AdMediation::Get().IsInitialized(); }
  static std::string Active() { return SceneManager::GetActiveScene().Name(); }
};

TEST_F(SplashTest, FirstLaunchAsksAndStartsNoAdsUntilAnswered) {
  SplashScript* splash = Splash();
  // 8 seconds, longer than the 6 that lead to the menu after an answer, so no timer gets past an
  // unanswered question.
  Step(400);
  EXPECT_TRUE(splash->PrivacyPanel->ActiveSelf());
  EXPECT_FALSE(splash->LoadingPanel->ActiveSelf());
  EXPECT_FALSE(AdsStarted());
  EXPECT_NE(Active(), "MainMenu");
}

TEST_F(SplashTest, AnswerIsStoredAndTheMenuFollowsAfterTheDelay) {
  struct Case {
    bool accept;
    int hsa;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    // Clears the answer of the case before; otherwise the second launch would skip the panel.
    StoredSettings::DeleteAll();
    SplashScript* splash = Splash();
    c.accept ? splash->UserAccept() : splash->UserDenied();
    StoredSettings::ReloadForTests();  // what the next launch reads from the file
    // The default of -1 tells a stored refusal, 0, from an answer that was never written.
    EXPECT_EQ(StoredSettings::GetInt("HSA", -1), c.hsa);
    EXPECT_EQ(StoredSettings::GetInt("Privacy"), 1);
    EXPECT_FALSE(splash->PrivacyPanel->ActiveSelf());
    EXPECT_TRUE(splash->LoadingPanel->ActiveSelf());
    Step(10);
    EXPECT_TRUE(AdsStarted());
    EXPECT_EQ(AdMediation::Get().HasUserConsent(), c.accept);
    Step(280);  // 5.8 s of the 6
    EXPECT_NE(Active(), "MainMenu");
    // 310 steps in all, 6.2 s, just past the delay.
    Step(20);
    EXPECT_EQ(Active(), "MainMenu");
    // With the menu still active, the next case could not check that it has not been reached yet.
    engine().Scenes().UnloadActive();
  }
}

TEST_F(SplashTest, LaterLaunchSkipsThePanelAndStartsAdsWithTheStoredAnswer) {
  // Privacy records that the question was answered and HSA which answer was given, so this is a
  // launch after a refusal.
  StoredSettings::SetInt("Privacy", 1);
  StoredSettings::SetInt("HSA", 0);
  SplashScript* splash = Splash();
  EXPECT_FALSE(splash->PrivacyPanel->ActiveSelf());
  EXPECT_TRUE(splash->LoadingPanel->ActiveSelf());
  Step(10);
  EXPECT_TRUE(AdsStarted());
  EXPECT_FALSE(AdMediation::Get().HasUserConsent());
  // A stored 0 sets both signals: no consent, and do not sell.
  EXPECT_TRUE(AdMediation::Get().IsDoNotSell());
}

TEST_F(SplashTest, LoadingBarFillsInWaitTime) {
  GameObject* go = Asleep("Splash");
  auto* screen = go->AddComponent<SplashScreen>();
  screen->WaitTime = 6;
  screen->LoadingPanel = Asleep("Loading", go);
  screen->fillImage = AddImage("Fill", go);
  // A non-zero start shows that the screen empties the bar itself.
  screen->fillImage->SetFillAmount(0.7f);
  Wake(go);
  // These 2 seconds pass while the panel is hidden and must not count towards WaitTime.
  Step(100);
  EXPECT_FLOAT_EQ(screen->fillImage->FillAmount(), 0) << "the bar waits for its panel";
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::NeverSleep);

  screen->LoadingPanel->SetActive(true);
  // 150 steps are 3 of the 6 seconds, hence half a bar; the next 150 fill it and the last 50 must
  // not push it past 1.
  Step(150);
  EXPECT_NEAR(screen->fillImage->FillAmount(), 0.5f, 0.01f);
  Step(150);
  EXPECT_FLOAT_EQ(screen->fillImage->FillAmount(), 1);
  Step(50);
  EXPECT_FLOAT_EQ(screen->fillImage->FillAmount(), 1);
}

TEST_F(SplashTest, TimedMovesReachTheMainMenu) {
  GameObject* go = Asleep("Splash");
  auto* screen = go->AddComponent<SplashScreen>();
  screen->WaitTime = 2;
  // Qualified because the fixture's own Splash method hides the class of that name here.
  go->AddComponent<iron::Splash>();
  Wake(go);
  screen->StartGame();
  // 99 steps are 1.98 s, just short of 2; the two after them pass it.
  Step(99);
  EXPECT_NE(Active(), "MainMenu");
  Step(2);
  EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(SplashTest, ConsentGateAsksUntilAcceptedOnce) {
  engine().Scenes().Register("Behind", 7, [](Scene&) {});
  struct Case {
    int stored;
    bool asks;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    StoredSettings::SetInt("IsFirsttime", c.stored);
    GameObject* go = Asleep("Gate");
    auto* gate = go->AddComponent<ConsentScript>();
    gate->SplashScreen = "Behind";
    // The gate's dialog field is never set here, yet it is checked below, so the gate has to find
    // this child by itself.
    Asleep("Dialog", go);
    Wake(go);
    Step();
    if (c.asks) {
      EXPECT_TRUE(gate->dialog->ActiveSelf());
      EXPECT_NE(Active(), "Behind");
      // Refusing still leads on to the next scene, but the stored 0 means that the following
      // launch asks again.
      gate->No();
      EXPECT_EQ(StoredSettings::GetInt("IsFirsttime"), 0) << "declining is not remembered";
      Step();
    }
    EXPECT_EQ(Active(), "Behind") << c.stored;
    engine().Scenes().UnloadActive();
  }
}

TEST_F(SplashTest, ConsentGateYesIsRememberedAndLinksOpen) {
  engine().Scenes().Register("SplashScreen", 0, [](Scene&) {});
  GameObject* go = Asleep("Gate");
  auto* gate = go->AddComponent<ConsentScript>();
  gate->PrivacyPolicyLink = "https://example.com/privacy";
  gate->TermConditionsLink = "";
  Asleep("Dialog", go);
  Wake(go);
  Step();
  gate->openPrivacyPolicy();
  gate->openTermPolicy();
  EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_TRUE(log.Contains("No address is set for the terms and conditions link"));
  gate->Yes();
  // Reloading drops the values in memory, so the 1 below must have reached the file.
  StoredSettings::ReloadForTests();
  EXPECT_EQ(StoredSettings::GetInt("IsFirsttime"), 1);
}

class MainMenuTest : public testing::MenusTest {
 protected:
  MainMenu* Menu() {
    GameObject* go = Asleep("Main Menu");
    auto* menu = go->AddComponent<MainMenu>();
    // Help and Exit are created active, so finding them hidden later shows that the menu closes
    // them.
    menu->HelpPanel = scene().CreateGameObject("Help", go->transform());
    menu->ExitPanel = scene().CreateGameObject("Exit", go->transform());
    menu->CashText = AddText("Cash", go);
    menu->GermsText = AddText("Germs", go);
    Wake(go);
    Step();
    return menu;
  }
};

TEST_F(MainMenuTest, StartingHereLoadsTheSaveOnceAndShowsBalances) {
  GameManager::Instance().StartSession();
  SaveData::Instance->Coins = 120;
  SaveData::Instance->Germs = 7;
  SaveLoad::SaveProgress();
  // Forgets the session and clears the log, so the load made by the set-up above is not counted.
  GameManager::ResetForTests();
  log.Clear();
  MainMenu* menu = Menu();
  // A second menu finds the session already running and must not load the save again, so the count
  // stays at 1.
  Menu();
  EXPECT_EQ(log.Count("Game Load Successful --> "), 1u);
  EXPECT_EQ(menu->CashText->text, "120");
  EXPECT_EQ(menu->GermsText->text, "7");
  EXPECT_FALSE(menu->HelpPanel->ActiveSelf());
  EXPECT_FALSE(menu->ExitPanel->ActiveSelf());
}

TEST_F(MainMenuTest, ResetEmptiesProgressAndWritesANewSave) {
  MainMenu* menu = Menu();
  SaveData::Instance->Coins = 900;
  SaveData::Instance->Level = 5;
  SaveData::Instance->players = {{"A", {true}, 0, false}};
  SaveLoad::SaveProgress();
  // The texts follow the balances on a frame, so a step is needed after each change before reading
  // them.
  Step();
  EXPECT_EQ(menu->CashText->text, "900");

  menu->ResetSaveData();
  Step();
  EXPECT_EQ(menu->CashText->text, "0");
  EXPECT_TRUE(std::filesystem::exists(SaveLoad::GetSavePath()));
  // Reads the new save through a fresh session, which shows that the old coins, level and players
  // are gone from the file too.
  SaveData reloaded = Restarted();
  // The hash belongs to the stored record and not to the progress, so it is left out of the
  // comparison with a default SaveData.
  reloaded.hashOfSaveData.clear();
  EXPECT_EQ(reloaded, SaveData());
}

TEST_F(MainMenuTest, LinksAndAdHooksReachTheirServices) {
  MainMenu* menu = Menu();
  menu->RateUsButton();
  menu->MoreFunButton();
  ASSERT_EQ(Application::OpenedUrls().size(), 2u);
  // Finding the text at position 0 is a prefix check; the id that follows it is left open.
  EXPECT_EQ(Application::OpenedUrls()[0].rfind("market://details?id=", 0), 0u);
  menu->ShowInterstitial();
  // The fixture cleared QuorvelSDK::Instance and this scene adds no wrapper, so the request ends
  // in a log line.
  EXPECT_TRUE(log.Contains("there is no ad wrapper in this scene"));
  menu->ShowDebugger();
  EXPECT_TRUE(AdMediation::Get().IsMediationDebuggerShown());
  engine().Scenes().Register("PlayerSelection", 3, [](Scene&) {});
  menu->PlayButton();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PlayerSelection");
}

}  // namespace
}  // namespace iron
