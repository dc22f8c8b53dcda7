// The session object: its first values, objective counting, the loss report, the level
// controller lookup, the test buttons that forward to it, and loading the save once.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/OrvDemo.h"
#include "core/Scenes.h"

namespace iron {
namespace {

using testing::RecordingLevelController;

class GameManagerTest : public testing::CoreTest {};

// The fixture has reset the session, so this access creates it. The last check compares addresses,
// because callers hold references and must all reach one object.
TEST_F(GameManagerTest, FirstAccessGivesTheInitialSession) {
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_EQ(gm.CurrentPlayer, 1);
  EXPECT_FALSE(gm.GameStatus.has_value());
  EXPECT_EQ(gm.Objectives, 0);
  EXPECT_FALSE(gm.Initialized);
  EXPECT_FALSE(gm.SessionAd);
  EXPECT_EQ(GameManager::totalLevelsCount, 150);
  EXPECT_EQ(&GameManager::Instance(), &gm);
}

TEST_F(GameManagerTest, TheSessionOutlivesSceneChanges) {
  // Any value but the initial 1 will do: a session rebuilt with the new scene would read 1 again.
  GameManager::Instance().CurrentLevel = 5;
  engine().Scenes().Register("Other", 7, [](Scene&) {});
  ASSERT_TRUE(engine().Scenes().LoadNow("Other"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 5);
}

// These are the values a record has before anything is loaded into it, so they are also what a new
// player starts from.
TEST_F(GameManagerTest, DefaultRecord) {
  const SaveData record;
  EXPECT_EQ(record.Level, 1);
  EXPECT_EQ(record.TargetInLevel, 200.0f);
  EXPECT_EQ(record.Coins, 0);
  EXPECT_EQ(record.Germs, 0);
  EXPECT_FALSE(record.RemoveAds);
  EXPECT_TRUE(record.players.empty());
  EXPECT_FALSE(record.dailyRewardsData.has_value());
  EXPECT_TRUE(record.hashOfSaveData.empty());
  EXPECT_FALSE(SaveData::Instance) << "no record until a screen starts the session";
}

// Each case counts one objective off, but zero stays zero and still runs the check. The controller
// notes the open objectives at the moment it is called: with 3 open it must note 2, as a check
// made before the counting would note 3.
TEST_F(GameManagerTest, TaskCompleteCountsDownToZeroAndAlwaysRunsTheLevelCheck) {
  struct Case {
    int open;
    int left;
  };
  for (const Case c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.open);
    RecordingLevelController* controller = AddLevelController();
    GameManager::Instance().Objectives = c.open;
    GameManager::Instance().TaskComplete();
    EXPECT_EQ(GameManager::Instance().Objectives, c.left);
    EXPECT_EQ(controller->objectivesAtCheck, std::vector<int>{c.left}) << "checked after counting";
    // The controller is found by its tag, so the one from this case has to be gone before the next
    // case adds its own.
    DestroyImmediate(controller->gameObject());
  }
}

// The first loss finds no status, sets it and runs one level check. The second finds the status
// already set, so it adds a warning and the number of checks stays at 1.
TEST_F(GameManagerTest, ASecondLossOnlyWarns) {
  RecordingLevelController* controller = AddLevelController();
  GameManager::Instance().GameLoose(0);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(controller->checks, std::vector<int>{0});
  EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());

  GameManager::Instance().GameLoose(0);
  EXPECT_EQ(controller->checks.size(), 1u);
  EXPECT_EQ(log.Lines(LogLevel::Warning),
            std::vector<std::string>{"Game loose being called multiple times !"});
}

TEST_F(GameManagerTest, PauseAndResumeTheLevelTimer) {
  RecordingLevelController* controller = AddLevelController();
  GameManager::Instance().PauseTimer();
  EXPECT_TRUE(controller->TimerPaused);
  GameManager::Instance().ResumeTimer();
  EXPECT_FALSE(controller->TimerPaused);
}

TEST_F(GameManagerTest, WithoutALevelControllerTheSessionStillChangesAndSaysWhy) {
  // An inactive controller is not found either.
  AddLevelController()->gameObject()->SetActive(false);
  GameManager& gm = GameManager::Instance();
  gm.Objectives = 2;
  gm.TaskComplete();
  gm.GameLoose(0);
  gm.PauseTimer();
  EXPECT_EQ(gm.Objectives, 1);
  EXPECT_EQ(gm.GameStatus, "Loose");
  // One message each from TaskComplete, GameLoose and PauseTimer. A missing controller stops none
  // of them from changing the session.
  EXPECT_EQ(log.Count("no level controller tagged \"GameController\""), 3u);
}

TEST_F(GameManagerTest, TestButtonsForwardToTheSession) {
  RecordingLevelController* controller = AddLevelController();
  GameObject* panel = scene().CreateGameObject("Demo Buttons");
  panel->AddComponent<OrvDemo>();
  GameManager::Instance().Objectives = 2;

  panel->SendMessage("TaskComplete");
  panel->SendMessage("PauseTimer");
  // This has to be checked before ResumeTimer, since the flag starts as false and would look the
  // same at the end if neither message had arrived.
  EXPECT_TRUE(controller->TimerPaused);
  panel->SendMessage("ResumeTimer");
  panel->SendMessage("GameLoose", 0);

  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  EXPECT_FALSE(controller->TimerPaused);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  // One check comes from TaskComplete and one from GameLoose; the timer messages add none.
  EXPECT_EQ(controller->checks.size(), 2u);
}

TEST_F(GameManagerTest, StartSessionLoadsTheSaveOncePerProcess) {
  // A save from an earlier run, then two screens starting one after the other.
  SaveData earlier;
  earlier.Coins = 75;
  SaveData::Instance = std::make_unique<SaveData>(earlier);
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Dropping the record in memory leaves the file as the only place the 75 coins can come from.
  SaveData::Instance.reset();

  GameManager::Instance().StartSession();
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_EQ(SaveData::Instance->Coins, 75);
  SaveData::Instance->Coins = 80;  // earned in the first screen, not saved yet
  GameManager::Instance().StartSession();
  // A second load would bring back the 75 in the file and lose the 5 coins earned since. The
  // single log line confirms that the file was read once.
  EXPECT_EQ(SaveData::Instance->Coins, 80);
  EXPECT_EQ(log.Count("Game Load Successful --> "), 1u);
}

TEST_F(GameManagerTest, StartSessionOnAFirstRunCreatesTheSave) {
  GameManager::Instance().StartSession();
  EXPECT_EQ(log.Count("New Game Creation Successful --> "), 1u);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(GameManagerTest, LoadingASceneByItsEnumerator) {
  engine().Scenes().Register("MainMenu", 1, [](Scene& s) { s.CreateGameObject("Menu"); });
  LoadScene(Scenes::MainMenu);
  // The new scene is looked at only after a frame has run, whereas LoadNow above needs none.
  Step();
  EXPECT_EQ(engine().ActiveScene().Name(), "MainMenu");
  EXPECT_EQ(SceneName(static_cast<Scenes>(9)), "");
  // No scene has the value 9, so the load ends in one logged error.
  LoadScene(static_cast<Scenes>(9));
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace iron
