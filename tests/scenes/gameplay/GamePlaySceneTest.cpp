// The gameplay scene as built for play: its six levels, the countdown's once-a-second tick,
// finish points reached by the player, the panels' buttons and the test buttons, through a
// level's start, win, loss by time-out, retry and the move to the next level.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "level/GameController.h"
#include "level/KillObjective.h"
#include "menus/DeveloperTools.h"
#include "menus/GameSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/GamePlayFixture.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace iron {
namespace {

// Plays whole levels of the gameplay scene through its own screen and checks what comes of it. A
// test loads a level with Play, finds the live controller by tag and the screen's objects by name,
// and acts by pressing buttons, moving a tagged body into a finish point or completing tasks on
// the session. It then steps frames and reads back the session's counters, the panels, the sounds
// and the saved level. An end panel comes up only after the controller's win or loose delay, so
// tests step just past that delay before looking for it.
class GamePlaySceneTest : public testing::GamePlayTest {
 protected:
  GamePlaySceneTest() {
    // A bare scene under the name the exits load, so that leaving a level can be checked by the
    // active scene's name.
    engine().Scenes().Register("MainMenu", 1, [](Scene& s) { s.CreateGameObject("Menu"); });
  }
  // The switch is set through a static call and would outlast the test that turned it on. Putting
  // it back here also covers a test that stops early on a failed assertion.
  ~GamePlaySceneTest() override { DeveloperTools::SetEnabled(false); }

  // A level can be played above the highest unlocked one, as Play(3) does; tests that check saved
  // progress pass both numbers.
  void Play(int level, int highestUnlocked = 1) { PlayScene(kGamePlaySceneName, level, highestUnlocked); }

  // Looked up afresh on each call, because Retry and Next Level load the scene again and destroy
  // the old controller. Don't keep the reference across such a load.
  static GameController& controller() {
    return *GameObject::FindWithTag(GameController::kTag)->GetComponent<GameController>();
  }
  static GameManager& session() { return GameManager::Instance(); }

  // An object of the screen by name, shown or hidden.
  static GameObject* Ui(std::string_view name) {
    return Helper::FindChild(GameObject::Find("GamePlay Canvas"), name);
  }
  // A missing object counts as not shown, the same as one hidden by itself or by a parent.
  static bool Shown(std::string_view name) {
    GameObject* object = Ui(name);
    return object != nullptr && object->ActiveInHierarchy();
  }
  static std::string TextOf(std::string_view name) { return Ui(name)->GetComponent<Text>()->text; }
  // Clicks a button of a panel, as a player can only when it is on screen.
  static void Press(std::string_view panel, std::string_view label) {
    GameObject* button = Helper::FindChild(Ui(panel), std::string(label) + " Button");
    // A fatal assertion here returns from Press only; the calling test carries on with its next
    // line.
    ASSERT_NE(button, nullptr) << label;
    ASSERT_TRUE(button->ActiveInHierarchy()) << label << " is not on screen";
    button->GetComponent<Button>()->Press();
  }

  // A body tagged "Player" that the test moves about.
  GameObject* SpawnPlayer(Vector3 at, std::string_view tag = "Player") {
    GameObject* player = scene().CreateGameObject("Test Player");
    player->SetTag(tag);
    player->transform()->SetPosition(at);
    // Kinematic, so gravity and contacts leave the body where the test put it.
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    player->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    return player;
  }
  void MoveTo(GameObject* player, Vector3 at) {
    // The body's box is 2 high and centred on it, so raising it by 1 stands it on the point: a
    // goal at height 0 puts the box from 0 to 2.
    player->transform()->SetPosition(at + Vector3(0, 1, 0));
    Step(3);
  }

  // Levels and objectives count from 1 here and from 0 in the plans: Goal(2, 3) reads plan 1, goal
  // 2. Neither number is range-checked.
  static Vector3 Goal(int level, int objective) {
    return GamePlayLevelPlans()[static_cast<std::size_t>(level - 1)]
        .goals[static_cast<std::size_t>(objective - 1)]
        .position;
  }

  // Counts the starts on record, not what sounds now, so a result of 1 also shows that the clip
  // was not started twice.
  static std::size_t SoundStarts(const std::string& clip) {
    const auto& started = AudioMixer::Get().Headless()->Started();
    return static_cast<std::size_t>(std::count(started.begin(), started.end(), clip));
  }
};

TEST_F(GamePlaySceneTest, EachOfTheSixLevelsStartsAloneWithItsFirstObjective) {
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  ASSERT_EQ(plans.size(), 6u);
  int timed = 0;
  for (int level = 1; level <= 6; ++level) {
    Play(level);
    const LevelPlan& plan = plans[static_cast<std::size_t>(level - 1)];
    // A plan with no minutes and no seconds has no clock; level 3's 2:30 gives 150 and counts as
    // timed.
    const bool isTimed = plan.minutes * 60 + plan.seconds > 0;
    timed += isTimed ? 1 : 0;
    EXPECT_EQ(controller().PlayableLevels, 6);
    EXPECT_EQ(session().Objectives, static_cast<int>(plan.goals.size())) << "level " << level;
    for (int other = 1; other <= 6; ++other) {
      // Exactly one of the six level objects may be found, which also shows that the level played
      // in the previous round is gone.
      EXPECT_EQ(GameObject::Find("Level " + std::to_string(other)) != nullptr, other == level)
          << "level " << other << " while playing " << level;
    }
    EXPECT_EQ(Shown("Timer"), isTimed) << "level " << level;
    const auto& objectives = controller().Levels[static_cast<std::size_t>(level - 1)].Objectives;
    EXPECT_EQ(TextOf("Instruction Text"), objectives.front().Instruction);
    for (const auto& objective : objectives) {
      // Key names are filled into the instructions in place of braced marks, so a brace left over
      // means one was not replaced.
      EXPECT_EQ(objective.Instruction.find('{'), std::string::npos)
          << "a key left unnamed: " << objective.Instruction;
    }
    // Checked inside the loop so that the message names the level at which the first error
    // appeared.
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{}) << "level " << level;
  }
  // The countdown tests below depend on timed levels, namely 3 and 6.
  EXPECT_GE(timed, 2);
}

// The dragon has no car, no animal and no fists: its levels tell it what to do in its words.
TEST_F(GamePlaySceneTest, AFlyersLevelsSpeakOfFlyingWhereTheRobotsWordsDoNotFit) {
  const std::vector<GameController::Level_Data> levels = BuildGamePlayLevels(scene(), true);
  ASSERT_EQ(levels.size(), 6u);
  for (const auto& level : levels) {
    for (const auto& objective : level.Objectives) {
      // These are matched as substrings, so "car" also rules out words such as "carry".
      for (const char* robotWord : {"car", "animal", "kicks", "punch"}) {
        EXPECT_EQ(objective.Instruction.find(robotWord), std::string::npos) << objective.Instruction;
      }
    }
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(levels[0].Objectives[0].Instruction.rfind("Fly to the green marker", 0), 0u);
}

TEST_F(GamePlaySceneTest, TheScreenFaderClearsAwayOverTheFirstSecond) {
  Play(1);
  Image* fader = Ui("Screen Fader")->GetComponent<Image>();
  EXPECT_TRUE(fader->Enabled());
  StepSeconds(1.1f);
  EXPECT_FALSE(fader->Enabled());
}

TEST_F(GamePlaySceneTest, TheCountdownTicksOncePerSecondOfGameTimeOnly) {
  Play(3);  // 2:30
  // The level starts at 150 s, so one second leaves 149, shown as 02:29.
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(controller().LevelTime(), 149);
  EXPECT_EQ(TextOf("Timer Text"), "02:29");
  Press("GamePlay Canvas", "Pause");
  EXPECT_TRUE(Shown("Pause Menu"));
  // Five seconds of frames pass while paused, yet the clock must stay at 149; the two seconds
  // after Resume then bring it to 147.
  StepSeconds(5.0f);
  EXPECT_FLOAT_EQ(controller().LevelTime(), 149);
  Press("Pause Menu", "Resume");
  EXPECT_FALSE(Shown("Pause Menu"));
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(controller().LevelTime(), 147);
}

TEST_F(GamePlaySceneTest, RunningOutOfTimeFailsTheLevelAndRetryStartsItAgain) {
  Play(3, 3);
  // What the tornado sweeps up scores, and the score target would win the level first.
  SaveData::Instance->TargetInLevel = 1e6f;
  // The level's robots would beat an idle player long before the clock runs out.
  const std::vector<GameObject*> robots = GameObject::FindGameObjectsWithTag("Enemy");
  for (GameObject* robot : robots) Destroy(robot);
  // Of 150 s about 14.5 are left here, when the countdown object must be present. The next 15 s
  // bring the total to 150.5, just past the limit.
  StepSeconds(135.5f);
  EXPECT_TRUE(GameObject::Find("CountDown") != nullptr);
  StepSeconds(15.0f);
  EXPECT_EQ(session().GameStatus, "Loose");
  EXPECT_EQ(SoundStarts("Level Failed"), 1u);
  StepSeconds(controller().GameLooseDelay + 0.1f);
  ASSERT_TRUE(Shown("Level Failed"));
  EXPECT_EQ(TextOf("Reason Text"), "Time is up!");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);

  // The reference turns false once its object is destroyed, which proves that Retry built a new
  // controller instead of resetting the old one.
  Ref<GameController> before(&controller());
  Press("Level Failed", "Retry");
  EXPECT_TRUE(Shown("Loading Screen"));
  Step(2);
  EXPECT_FALSE(before);
  EXPECT_EQ(controller().currentLevel(), 3);
  EXPECT_FLOAT_EQ(controller().LevelTime(), 150);
  // The failure panel stopped time; unless the retry restores the scale, the new level would stand
  // still.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  // The session is reached through a single shared instance, so the old result has to be cleared
  // for the new attempt.
  EXPECT_EQ(session().GameStatus, std::nullopt);
  EXPECT_EQ(SaveData::Instance->Level, 3);
}

// Level 2: a marker, a fight, a marker.
TEST_F(GamePlaySceneTest, ThePlayerReachingEachFinishPointAndWinningTheFightWinsAndNextLevelMovesOn) {
  Play(2, 2);
  GameObject* player = SpawnPlayer({0, 1, 0});
  Step(3);
  EXPECT_EQ(session().Objectives, 3);

  MoveTo(player, Goal(2, 3));  // not yet the current objective: its finish point is hidden
  EXPECT_EQ(session().Objectives, 3);
  MoveTo(player, Goal(2, 1));
  EXPECT_EQ(session().Objectives, 2);
  // A fight's instruction carries its tally, here none of three foes down.
  EXPECT_EQ(TextOf("Instruction Text"), GamePlayLevelPlans()[1].goals[1].instruction + " (0/3)");
  // The body leaves first, so that the next move is a fresh entry into the finished point and not
  // a continued stay.
  MoveTo(player, {0, 0, 0});
  MoveTo(player, Goal(2, 1));  // back through a finished point: nothing more
  EXPECT_EQ(session().Objectives, 2);

  const auto& fight = controller().Levels[1].Objectives[1].FinishPoint;
  ASSERT_EQ(fight->GetComponent<KillObjective>()->Required(), 3);
  // Destroying the targets is enough to count them as beaten; the objective completes within the
  // next two frames.
  for (const Ref<GameObject>& foe : fight->GetComponent<KillObjective>()->Targets) Destroy(foe);
  Step(2);
  EXPECT_EQ(session().Objectives, 1);
  MoveTo(player, Goal(2, 3));
  EXPECT_EQ(session().Objectives, 0);
  EXPECT_EQ(SoundStarts("Level Complete"), 1u);

  StepSeconds(controller().GameWinDelay + 0.1f);
  ASSERT_TRUE(Shown("Level Complete"));
  EXPECT_EQ(SaveData::Instance->Level, 3);
  // The save in memory is replaced by a blank one, so the 3 read below must come from what the win
  // stored.
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_EQ(SaveData::Instance->Level, 3);

  Press("Level Complete", "Next Level");
  Step(2);
  EXPECT_EQ(session().CurrentLevel, 3);
  EXPECT_EQ(controller().currentLevel(), 3);
  EXPECT_TRUE(GameObject::Find("Level 3") != nullptr);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GamePlaySceneTest, OnlyThePlayerCompletesAnObjective) {
  Play(1);
  // The same body as the player's but for its tag, so the tag alone decides that all four
  // objectives stay open.
  GameObject* other = SpawnPlayer({0, 1, 0}, "Enemy");
  MoveTo(other, Goal(1, 1));
  EXPECT_EQ(session().Objectives, 4);
}

TEST_F(GamePlaySceneTest, TheHelpNamesTheKeysBoundInTheSettings) {
  GameSettings::Reload();
  GameSettings& settings = GameSettings::Current();
  // Bindings are set by index, so the action is looked up by its key instead of relying on its
  // place in the list.
  for (std::size_t i = 0; i < GameSettings::Actions().size(); ++i) {
    if (std::string_view(GameSettings::Actions()[i].key) == "Sprint") settings.BindKey(i, KeyCode::Q);
  }
  Play(1);
  Press("GamePlay Canvas", "Pause");
  Press("Pause Menu", "Help");
  const std::string help = TextOf("Help Text");
  EXPECT_NE(help.find("run with Q, jump with Space"), std::string::npos) << help;
  EXPECT_NE(help.find("Walk with W A S D"), std::string::npos) << help;
  // The settings are shared between tests; reloading drops the Q binding made above.
  GameSettings::Reload();
}

TEST_F(GamePlaySceneTest, APlayerGetsNoTestButtons) {
  Play(3);
  Press("GamePlay Canvas", "Pause");
  // The button must be absent altogether, not just hidden, since the search finds hidden objects
  // too.
  EXPECT_EQ(Helper::FindChild(Ui("Pause Menu"), "Test Buttons Button"), nullptr);
}

TEST_F(GamePlaySceneTest, TheTestButtonsPlayTheFlowFromThePauseMenu) {
  DeveloperTools::SetEnabled(true);
  Play(3);
  Press("GamePlay Canvas", "Pause");
  Press("Pause Menu", "Test Buttons");
  ASSERT_TRUE(Shown("Test Buttons"));
  Press("Test Buttons", "Pause Timer");
  EXPECT_TRUE(controller().TimerPaused());
  Press("Test Buttons", "Resume Timer");
  EXPECT_FALSE(controller().TimerPaused());
  Press("Test Buttons", "Complete Task");
  EXPECT_EQ(session().Objectives, 3);
  // One of four tasks is done, so the text has moved on to the second goal, index 1.
  EXPECT_EQ(TextOf("Instruction Text"), GamePlayLevelPlans()[2].goals[1].instruction);
  Press("Test Buttons", "Lose");
  EXPECT_EQ(session().GameStatus, "Loose");
  Press("Test Buttons", "Back");
  // Losing sets the status even while paused, but the game is resumed before the delay is stepped
  // through to the panel.
  Press("Pause Menu", "Resume");
  StepSeconds(controller().GameLooseDelay + 0.1f);
  EXPECT_TRUE(Shown("Level Failed"));
  // The clock still had time left, so the reason differs from the one given on a time-out.
  EXPECT_EQ(TextOf("Reason Text"), "Your robot was destroyed!");
}

TEST_F(GamePlaySceneTest, TheLastLevelEndsOnTheFinalPanel) {
  Play(6, 6);
  // Completes level 6's four objectives directly on the session, without visiting a finish point.
  for (int i = 0; i < 4; ++i) session().TaskComplete();
  StepSeconds(controller().GameWinDelay + 0.1f);
  EXPECT_TRUE(Shown("Final Complete"));
  EXPECT_FALSE(Shown("Level Complete"));
  EXPECT_EQ(Helper::FindChild(Ui("Final Complete"), "Next Level Button"), nullptr);
  // Winning saves the level after the one played, even here, so 7 stands for all six levels done.
  EXPECT_EQ(SaveData::Instance->Level, 7);
  Press("Final Complete", "Main Menu");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "MainMenu");
}

TEST_F(GamePlaySceneTest, LeavingThroughThePauseMenuAsksFirst) {
  Play(1);
  Press("GamePlay Canvas", "Pause");
  Press("Pause Menu", "Help");
  EXPECT_TRUE(Shown("Help Screen"));
  Press("Help Screen", "Close");
  EXPECT_FALSE(Shown("Help Screen"));
  Press("Pause Menu", "Main Menu");
  ASSERT_TRUE(Shown("Game Exit"));
  Press("Game Exit", "No");
  EXPECT_FALSE(Shown("Game Exit"));
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), kGamePlaySceneName);
  // Answering No must leave the pause menu usable, since Press fails on a button that is not on
  // screen.
  Press("Pause Menu", "Main Menu");
  Press("Game Exit", "Yes");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "MainMenu");
}

TEST_F(GamePlaySceneTest, MusicPlaysUntilTheLevelEndsAndTheClockBeatsInTheLastSeconds) {
  Play(6);  // 3:00
  // Left alone, the robots could beat the idle player during the long wait below.
  for (GameObject* robot : GameObject::FindGameObjectsWithTag("Enemy")) Destroy(robot);
  Step();
  const auto sounding = [](const std::string& clip) {
    // Looks at the voices playing now, unlike SoundStarts, which also counts clips that have
    // ended. A voice may have no clip.
    for (const AudioVoice& v : AudioMixer::Get().Headless()->Current()) {
      if (v.clip && v.clip->name() == clip) return true;
    }
    return false;
  };
  EXPECT_TRUE(sounding("Gameplay Melody"));
  EXPECT_FALSE(sounding("Countdown Beat"));
  // Of 180 s about 14 are left, inside the stretch where the beat plays.
  StepSeconds(166.0f);
  EXPECT_TRUE(sounding("Countdown Beat"));
  for (int i = 0; i < 4; ++i) session().TaskComplete();
  Step();
  EXPECT_FALSE(sounding("Gameplay Melody"));
  EXPECT_FALSE(sounding("Countdown Beat"));
  EXPECT_TRUE(sounding("Level Complete"));
}

}  // namespace
}  // namespace iron
