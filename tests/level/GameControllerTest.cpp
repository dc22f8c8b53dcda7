// The level controller: choosing the level, presenting objectives in turn, the countdown, the
// level check with its won and lost outcomes, unlocking, reward tiers and the scene's actions.
#include <gtest/gtest.h>

#include "LevelTestScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {
namespace {

using testing::LevelSpec;
using testing::LevelTest;

// Compared word for word with the log. It is written at the start of a level without objectives
// and again by its level check.
constexpr const char* kNoObjectives = "No Objectives have been defined in the inspector !";

// Builds a level whose countdown starts at minutes * 60 + seconds, so Timed(1, 30) runs for 90
// seconds.
LevelSpec Timed(int minutes, int seconds, int objectives = 1) {
  LevelSpec setup;
  setup.minutes = minutes;
  setup.seconds = seconds;
  setup.objectives = objectives;
  return setup;
}

// Looked up anew on each call, and dereferenced without a check, so call it only after Play has
// built the scene.
Text& TimerText() { return *GameObject::Find("Timer Text")->GetComponent<Text>(); }

// ---- Startup -------------------------------------------------------------------------------

TEST_F(LevelTest, StartKeepsOnlyTheChosenLevelAndHidesThePanels) {
  // Levels count from 1: the second argument picks the middle one of three. The other two must be
  // gone from the scene, not merely hidden.
  Play({LevelSpec{}, LevelSpec{}, LevelSpec{}}, 2);
  Step();
  EXPECT_EQ(Named("Level 1"), nullptr);
  EXPECT_EQ(Named("Level 3"), nullptr);
  EXPECT_TRUE(Shown("Level 2"));
  for (const char* panel : {"LevelComplete", "FinalComplete", "LevelFailed", "GameExit",
                            "LoadingScreen", "PauseMenu", "HelpScreen"}) {
    EXPECT_FALSE(Shown(panel)) << panel;
  }
  EXPECT_EQ(controller().currentLevel(), 2);
  EXPECT_EQ(session().GameStatus, std::nullopt);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LevelTest, StartClearsALossLeftFromTheLastAttemptAndLoadsTheSaveOnce) {
  // Set before the scene is built, as a lost attempt would leave it, because the session outlives
  // the scene.
  session().GameStatus = "Loose";
  Play({LevelSpec{}});
  EXPECT_EQ(session().GameStatus, std::nullopt);
  EXPECT_TRUE(session().Initialized);
  ASSERT_NE(SaveData::Instance, nullptr);
  EXPECT_TRUE(std::filesystem::exists(SaveLoad::GetSavePath()));
}

TEST_F(LevelTest, TheEffectsSourceHangsUnderTheSoundControllerWherever) {
  Play({LevelSpec{}});
  GameObject* source = GameObject::Find(GameController::kEffectsSourceName);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->transform()->Parent(), Named("SFXController")->transform());
  EXPECT_EQ(source->transform()->Position(), Vector3(0, 2, 0));
  ASSERT_NE(controller().EffectsSource(), nullptr);
  EXPECT_EQ(controller().EffectsSource()->gameObject(), source);
  EXPECT_EQ(controller().EffectsSource()->priority, GameController::kEffectsPriority);
}

TEST_F(LevelTest, PropsTakeTheirSpawnPointsPlaceAndTurn) {
  withProps = true;
  Play({LevelSpec{}, LevelSpec{}}, 2);
  Transform* prop = Named("Prop 2")->transform();
  EXPECT_EQ(prop->Position(), Vector3(2, 0, 4));
  // Rotations are compared by the angle between them, which allows for rounding and for a
  // quaternion and its negative being the same turn.
  EXPECT_LT(Quaternion::Angle(prop->Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(LevelTest, ALevelTheSceneDoesNotHoldIsLoggedAndTheNearestOneIsPlayed) {
  Play({LevelSpec{}, LevelSpec{}, LevelSpec{}}, 9);
  EXPECT_TRUE(log.Contains("level 9 does not exist in this scene"));
  // Level 9 of 3 becomes 3, and the session is corrected along with the controller so that both
  // agree on the level being played.
  EXPECT_EQ(controller().currentLevel(), 3);
  EXPECT_EQ(session().CurrentLevel, 3);
  EXPECT_TRUE(Shown("Level 3"));
  EXPECT_EQ(session().Objectives, 1);
}

TEST_F(LevelTest, MisconfiguredLevelsAreLoggedAndPlayGoesOn) {
  // Two faults in one level: the second objective has an empty instruction, and a reward is
  // promised without any tiers.
  LevelSpec missingInstruction;
  missingInstruction.objectives = 2;
  missingInstruction.instructions = {"Go", ""};
  missingInstruction.giveReward = true;
  Play({missingInstruction});
  EXPECT_EQ(log.Count("Please write insctruction for Level->1 Objective->2 in the inspector !"),
            1u);
  EXPECT_EQ(log.Count("No Rewards have been defined in the inspector !"), 1u);
  session().TaskComplete();
  session().TaskComplete();
  // This message differs from the start-up one only in its small r. Both objectives are completed
  // first so that the level is won and its rewards are looked up.
  EXPECT_EQ(log.Count("No rewards have been defined in the inspector !"), 1u);
}

TEST_F(LevelTest, ALevelWithoutObjectivesIsWonByTheFirstCheck) {
  LevelSpec empty;
  empty.objectives = 0;
  Play({empty});
  // The list of errors must hold this message and nothing else.
  EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{kNoObjectives}));
  EXPECT_EQ(log.Count(kNoObjectives), 1u);
  EXPECT_EQ(session().Objectives, 0);
  session().TaskComplete();
  // The check logs the message a second time but still counts the level as won, since no objective
  // is left open.
  EXPECT_EQ(log.Count(kNoObjectives), 2u);
  StepSeconds(kWinDelay);
  EXPECT_TRUE(Shown("LevelComplete"));
}

// ---- Objectives ----------------------------------------------------------------------------

TEST_F(LevelTest, ThreeObjectivesArePresentedAndHiddenInTurn) {
  Play({Timed(0, 0, 3)});
  Text& instruction = *Named("Instruction Text")->GetComponent<Text>();
  for (int current = 1; current <= 3; ++current) {
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(FinishPoint(1, k)->ActiveSelf(), k == current) << "objective " << current;
    }
    EXPECT_EQ(instruction.text, "Reach point " + std::to_string(current));
    EXPECT_EQ(controller().FinishCount(), current);
    // The session counts the objective being presented as still open: 3, 2, 1 while they are
    // shown. Completing it brings the count to 3 - current.
    EXPECT_EQ(session().Objectives, 4 - current);
    session().TaskComplete();
    EXPECT_EQ(controller().ObjectivesLeft(), 3 - current);
  }
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(FinishPoint(1, k)->ActiveSelf());
  // The number stays at the last objective and does not move on to a fourth.
  EXPECT_EQ(controller().FinishCount(), 3);
}

// ---- Countdown -----------------------------------------------------------------------------

TEST_F(LevelTest, TheCountdownShowsMinutesAndSecondsAndTurnsRedForTheLastFifteen) {
  Play({Timed(1, 30)});
  EXPECT_TRUE(Shown("Timer"));
  EXPECT_FLOAT_EQ(controller().LevelTime(), 90);
  EXPECT_EQ(TimerText().text, "01:30");  // the full time before the first tick
  Tick();
  EXPECT_EQ(TimerText().text, "01:29");
  EXPECT_EQ(controller().minutes(), 1);
  EXPECT_EQ(controller().seconds(), 29);
  // Together with the first tick this makes 74, leaving 16 of 90 seconds: one above the limit, so
  // neither the colour nor the warning may have changed yet.
  Tick(73);
  EXPECT_EQ(TimerText().text, "00:16");
  EXPECT_NE(TimerText().color, Color(1, 0, 0, 1));
  EXPECT_FALSE(Shown("CountDown"));
  Tick();
  EXPECT_EQ(TimerText().text, "00:15");
  EXPECT_EQ(TimerText().color, Color(1, 0, 0, 1));
  EXPECT_TRUE(Shown("CountDown"));
}

TEST_F(LevelTest, RunningOutOfTimeLosesTheLevelBehindTheFailedPanelAfterItsDelay) {
  SaveHighestLevel(1);
  Play({Timed(1, 30)});
  // Leaves one second on the clock, where the level must still be undecided; the next tick brings
  // it to zero and loses it.
  Tick(89);
  EXPECT_EQ(session().GameStatus, std::nullopt);
  Tick();
  EXPECT_EQ(TimerText().text, "00:00");
  EXPECT_EQ(session().GameStatus, "Loose");
  EXPECT_FALSE(Shown("CountDown"));
  EXPECT_FALSE(Shown("Music 1"));
  // One frame runs before the sounds are read, so that those stopped and started by the loss have
  // taken effect.
  Step();
  EXPECT_FALSE(Sounding("Music"));
  EXPECT_FALSE(Sounding("Countdown"));
  EXPECT_TRUE(Sounding("Level Failed"));
  EXPECT_TRUE(controller().TimerPaused());

  // The step above already used one kStep of the delay. Subtracting it and 0.1 stops just short of
  // the panel, and the next 0.1 reaches it.
  StepSeconds(kLooseDelay - 0.1f - kStep);
  EXPECT_FALSE(Shown("LevelFailed"));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  StepSeconds(0.1f);
  EXPECT_TRUE(Shown("LevelFailed"));
  EXPECT_FALSE(Shown("LevelComplete"));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  // A loss leaves the saved highest level where it was.
  EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(LevelTest, CompletingTheLastObjectiveStopsTheCountdownAndItsSound) {
  Play({Timed(1, 30)});
  // Ten seconds remain, inside the last fifteen, so the countdown warning is showing and has
  // something to stop.
  Tick(80);
  EXPECT_TRUE(Shown("CountDown"));
  Step();
  EXPECT_TRUE(Sounding("Countdown"));
  session().TaskComplete();
  EXPECT_FALSE(Shown("CountDown"));
  Step();
  EXPECT_FALSE(Sounding("Countdown"));
  session().ResumeTimer();  // even released, the countdown needs an open objective
  // Twice the ten seconds left: a countdown still running would reach zero and lose a level that
  // is already complete.
  Tick(20);
  EXPECT_FLOAT_EQ(controller().LevelTime(), 10);
  EXPECT_FALSE(Shown("CountDown"));
  EXPECT_EQ(session().GameStatus, std::nullopt);
}

TEST_F(LevelTest, PausingTheTimerFreezesTheCountdownAndItsDisplayUntilResumed) {
  Play({Timed(1, 30)});
  Tick();
  session().PauseTimer();
  // These five ticks must be lost altogether, not made up later: the clock goes from 01:29 to
  // 01:28 after the resume.
  Tick(5);
  EXPECT_FLOAT_EQ(controller().LevelTime(), 89);
  EXPECT_EQ(TimerText().text, "01:29");
  session().ResumeTimer();
  Tick();
  EXPECT_EQ(TimerText().text, "01:28");
}

TEST_F(LevelTest, AnUntimedLevelHidesItsTimerAndNeverRunsOut) {
  Play({LevelSpec{}});
  EXPECT_FALSE(Shown("Timer"));
  EXPECT_FALSE(controller().isTimerEnabled());
  Tick(200);
  EXPECT_EQ(session().GameStatus, std::nullopt);
  EXPECT_FALSE(Shown("CountDown"));
}

// ---- Outcome -------------------------------------------------------------------------------

struct UnlockCase {
  // The highest level in the save, the level then won, and the highest level saved afterwards.
  // Winning 3 with 3 saved gives 4; winning 3 with 5 saved leaves 5.
  int saved;
  int played;
  int expected;
};

class LevelUnlockTest : public LevelTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlockTest, WinningUnlocksTheNextLevelOnlyFromTheHighest) {
  const UnlockCase c = GetParam();
  SaveHighestLevel(c.saved);
  Play(std::vector<LevelSpec>(6), c.played);
  session().TaskComplete();
  EXPECT_EQ(SavedLevel(), c.expected);
}

// The last case wins level 6 of the six in the scene and still saves 7, so the saved number can
// lie one past the levels that exist.
INSTANTIATE_TEST_SUITE_P(Levels, LevelUnlockTest,
                         ::testing::Values(UnlockCase{3, 3, 4}, UnlockCase{5, 3, 5},
                                           UnlockCase{1, 1, 2}, UnlockCase{6, 6, 7}));

TEST_F(LevelTest, AWonLevelShowsTheCompletePanelAfterItsDelayAndFreezes) {
  Play({LevelSpec{}, LevelSpec{}}, 1);
  Step();
  EXPECT_TRUE(Sounding("Music"));
  session().TaskComplete();
  // The music objects of both levels are off as soon as the level is won; the panel and the freeze
  // wait for the delay.
  EXPECT_FALSE(Shown("Music 1"));
  EXPECT_FALSE(Shown("Music 2"));
  EXPECT_TRUE(controller().IsSoundPlay());
  Step();
  EXPECT_FALSE(Sounding("Music"));
  EXPECT_TRUE(Sounding("Level Complete"));
  // One kStep of the win delay has passed already, so this stops 0.1 seconds short of the panel.
  StepSeconds(kWinDelay - 0.1f - kStep);
  EXPECT_FALSE(Shown("LevelComplete"));
  StepSeconds(0.1f);
  EXPECT_TRUE(Shown("LevelComplete"));
  EXPECT_FALSE(Shown("FinalComplete"));
  EXPECT_TRUE(controller().isGameWin());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(LevelTest, TheLastPlayableLevelShowsTheFinalPanel) {
  // The third argument makes level 3 the last playable one, which turns its win into the final
  // panel.
  Play(std::vector<LevelSpec>(3), 3, 3);
  session().TaskComplete();
  StepSeconds(kWinDelay);
  EXPECT_TRUE(Shown("FinalComplete"));
  EXPECT_FALSE(Shown("LevelComplete"));
  // The flag stays false here though the level was won: it goes with the ordinary complete panel,
  // so it can't be read as meaning any win.
  EXPECT_FALSE(controller().isGameWin());
}

TEST_F(LevelTest, ALevelCheckAfterTheEndRunsAgainButPaysAndUnlocksOnce) {
  LevelSpec setup = Timed(1, 0);
  setup.giveReward = true;
  setup.tiers = {{0, 100, {{GameController::RewardTypes::Coins, 25}}}};
  SaveHighestLevel(2);
  Play({LevelSpec{}, setup}, 2);
  session().TaskComplete();
  session().TaskComplete();
  // Each check logs the matching reward again, so the log counts checks, not payments.
  EXPECT_EQ(log.Count("Reward # 0-> 25 Coins"), 2u);
  // A loss during the win delay checks the won level again; its own panel would come after
  // the longer loss delay, but the win panel has frozen the game by then.
  session().GameLoose(0);
  StepSeconds(kLooseDelay + kWinDelay);
  EXPECT_TRUE(Shown("LevelComplete"));
  EXPECT_FALSE(Shown("LevelFailed"));
  // Two completed tasks and the loss report make three checks, yet the coins stay at 25, not 75,
  // and the saved level rises once, from 2 to 3.
  EXPECT_EQ(log.Count("Reward # 0-> 25 Coins"), 3u);
  EXPECT_EQ(controller().RewardCoinsPaid(), 25);
  EXPECT_EQ(SoundStarts("Level Complete"), 1u);
  EXPECT_EQ(SoundStarts("Level Failed"), 0u);
  EXPECT_EQ(SavedLevel(), 3);
  EXPECT_EQ(SaveData::Instance->Coins, 25);
}

TEST_F(LevelTest, ASecondLossReportOnlyWarns) {
  Play({LevelSpec{}});
  session().GameLoose(0);
  // The repeated report logs one warning, and the first loss still brings up its panel after the
  // usual delay.
  session().GameLoose(0);
  EXPECT_EQ(log.Count("Game loose being called multiple times !"), 1u);
  StepSeconds(kLooseDelay);
  EXPECT_TRUE(Shown("LevelFailed"));
}

// ---- Rewards -------------------------------------------------------------------------------

TEST_F(LevelTest, RewardTiersMatchTheWholePercentOfTimeLeft) {
  // Tier bounds are inclusive and meet the percentage with its fraction cut off: 45.56 counts as
  // 45, so 40-45 and 45-45 both pay and 46-100 does not. Uncut, it would fall between 45 and 46;
  // rounded, it would pay the 500.
  LevelSpec setup = Timed(1, 30);
  setup.giveReward = true;
  setup.tiers = {
      {40,
       45,
       {{GameController::RewardTypes::Coins, 100}, {GameController::RewardTypes::Other, 7}}},
      {46, 100, {{GameController::RewardTypes::Coins, 500}}},
      {45, 45, {{GameController::RewardTypes::Coins, 3}}},
  };
  SaveHighestLevel(1);
  Play({setup});
  Tick(49);  // 41 of 90 seconds left: 45.6 percent
  session().TaskComplete();
  EXPECT_NEAR(controller().TimePerct(), 45.5556f, 1e-3f);
  EXPECT_TRUE(log.Contains("Reward # 0-> 100 Coins"));
  EXPECT_TRUE(log.Contains("Reward # 1-> 7 Other"));
  // Reward numbers start again at 0 in each tier, so the second matching tier logs # 0 as well.
  EXPECT_TRUE(log.Contains("Reward # 0-> 3 Coins"));
  EXPECT_FALSE(log.Contains("500"));
  // The coins of both matching tiers add up, 100 + 3; the seven Other are logged but are not
  // coins.
  EXPECT_EQ(SaveData::Instance->Coins, 103);
  EXPECT_EQ(Named("Coins Text")->GetComponent<Text>()->text, "103");
}

TEST_F(LevelTest, AnUntimedLevelsRewardsCountItAsWonWithAllTheTimeLeft) {
  LevelSpec setup;
  setup.giveReward = true;
  // The two tiers split at 100 to show that a level without a clock counts as exactly 100 percent,
  // even after ticks.
  setup.tiers = {{0, 99, {{GameController::RewardTypes::Coins, 1}}},
                 {100, 100, {{GameController::RewardTypes::Coins, 50}}}};
  Play({setup});
  Tick(3);
  session().TaskComplete();
  EXPECT_FLOAT_EQ(controller().TimePerct(), 100.0f);
  EXPECT_FALSE(log.Contains("-> 1 Coins"));
  EXPECT_TRUE(log.Contains("Reward # 0-> 50 Coins"));
}

// ---- Game-over reasons ---------------------------------------------------------------------

struct ReasonCase {
  // An index into the three reasons the test adds, and whether it is in range: 0 and 2 are the
  // ends, 3 is just past the last and -1 just before the first.
  int index;
  bool exists;
};

class GameOverReasonTest : public LevelTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(GameOverReasonTest, ShowsAnExistingReasonAndLogsAnyOther) {
  const ReasonCase c = GetParam();
  for (int i = 0; i < 3; ++i) {
    auto icon = std::make_shared<Sprite>();
    icon->name = "icon " + std::to_string(i);
    states.push_back({icon, "reason " + std::to_string(i)});
  }
  Play({LevelSpec{}});
  controller().SetGameOverReason(c.index);
  EXPECT_EQ(Shown("ReasonObject"), c.exists);
  const std::string error =
      "Game over reason for index " + std::to_string(c.index) + " does not exist !";
  EXPECT_EQ(log.Contains(error), !c.exists);
  // With no such reason nothing is shown, so there is no text or logo to compare.
  if (!c.exists) return;
  EXPECT_EQ(Named("Game Over Text")->GetComponent<Text>()->text,
            "reason " + std::to_string(c.index));
  EXPECT_EQ(Named("Game Over Logo")->GetComponent<Image>()->sprite->name,
            "icon " + std::to_string(c.index));
}

INSTANTIATE_TEST_SUITE_P(Indexes, GameOverReasonTest,
                         ::testing::Values(ReasonCase{0, true}, ReasonCase{2, true},
                                           ReasonCase{3, false}, ReasonCase{-1, false}));

// ---- Actions -------------------------------------------------------------------------------

TEST_F(LevelTest, NextLevelReloadsTheSceneOnTheFollowingLevel) {
  Play(std::vector<LevelSpec>(6), 2);
  controller().NextLevel();
  EXPECT_TRUE(Shown("LoadingScreen"));
  // The loading screen appears within the call, but the scene is replaced in later frames; the new
  // scene then starts with that screen hidden.
  Step(2);
  EXPECT_EQ(session().CurrentLevel, 3);
  EXPECT_EQ(controller().currentLevel(), 3);
  EXPECT_TRUE(Shown("Level 3"));
  EXPECT_FALSE(Shown("LoadingScreen"));
}

TEST_F(LevelTest, NextLevelOnTheLastPlayableLevelDoesNothing) {
  Play(std::vector<LevelSpec>(6), 6);
  // A Ref turns false once its object is destroyed, so finding it still true at the end shows that
  // the scene was not reloaded.
  Ref<GameController> before(&controller());
  controller().NextLevel();
  Step(2);
  EXPECT_EQ(session().CurrentLevel, 6);
  EXPECT_FALSE(Shown("LoadingScreen"));
  EXPECT_TRUE(before);
}

TEST_F(LevelTest, RetryReplaysTheSameLevelFromAFreshScene) {
  Play({Timed(1, 30), Timed(0, 40)}, 2);
  Ref<GameController> before(&controller());
  Tick(10);
  session().GameLoose(0);
  StepSeconds(kLooseDelay);
  // Adds an audio pause to the time already frozen by the loss. Both are global and outlive the
  // scene, so the retry has to undo both.
  controller().PauseGame();
  controller().RetryLevel();
  Step(2);
  EXPECT_FALSE(before);
  EXPECT_EQ(controller().currentLevel(), 2);
  // The full 40 seconds of level 2, not the 30 that were left after ten ticks.
  EXPECT_FLOAT_EQ(controller().LevelTime(), 40);
  EXPECT_EQ(session().GameStatus, std::nullopt);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(LevelTest, MainMenuLoadsThePreviousScene) {
  Play({LevelSpec{}});
  controller().MainMenu();
  EXPECT_TRUE(Shown("LoadingScreen"));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "MainMenu");
}

TEST_F(LevelTest, ASceneThatCanNotLoadLeavesNoLoadingScreenBehind) {
  Play({LevelSpec{}});
  controller().PreviousScene = Scenes::LevelSelection;  // not registered here
  controller().MainMenu();
  EXPECT_TRUE(log.Contains("there is no scene \"LevelSelection\" to load"));
  // Checked before any frame runs: a failed load must take the screen away itself, since no new
  // scene will come to replace it.
  EXPECT_FALSE(Shown("LoadingScreen"));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), kSceneName);
}

TEST_F(LevelTest, PauseAndResumeStopAndRestartGameTime) {
  Play({LevelSpec{}});
  controller().PauseGame();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  // Time scale alone does not silence playing sounds, so the pause has to stop the audio listener
  // as well.
  EXPECT_TRUE(AudioListener::pause());
  controller().ResumeGame();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(LevelTest, FreeModeLeavesTheCityWithoutLevelsOrACountdown) {
  Play({Timed(0, 20), Timed(0, 20)}, 1);
  // Starts the one-second countdown on the scene's own clock, so that free mode has a running
  // timer to cancel.
  controller().InvokeRepeating("GameTimer", 1, 1);
  controller().ActivateFreeMode();
  Step();
  EXPECT_EQ(Named("Level 1"), nullptr);
  EXPECT_FALSE(Shown("Timer"));
  // Longer than the level's 20 seconds: a countdown that survived the switch would have lost the
  // game by now.
  StepSeconds(25);
  EXPECT_EQ(session().GameStatus, std::nullopt);
  EXPECT_FALSE(Shown("CountDown"));
}

}  // namespace
}  // namespace iron
