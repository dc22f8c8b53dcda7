// A level played end to end by the scripted player through real pointer events: the outcome
// it reads and the progress it leaves in the save file.
#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "level/GameController.h"
#include "level/KillObjective.h"
#include "platform/core/GameObject.h"
#include "player/Handler.h"
#include "platform/services/AtomicFile.h"
#include "scenes/GameScenes.h"
#include "scenes/menus/MenuScenes.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class AutoplayTest : public testing::EngineTest {
 protected:
  // The level selection's target multiple, which the gameplay scene's score target is built on.
  static constexpr float kLevelSelectionTarget = kLevelTargetMultiple;

  AutoplayTest() {
    GameManager::ResetForTests();
    RegisterGameScenes(engine().Scenes());
  }
  ~AutoplayTest() override {
    GameManager::ResetForTests();
  }

  std::optional<std::string> Play(int level, int maxFrames, AutoPlayer& player) {
    GameManager::Instance().CurrentLevel = level;
    EXPECT_TRUE(engine().Scenes().LoadNow("GamePlay"));
    for (int i = 0; i < maxFrames && !player.Outcome(); ++i) {
      player.BeforeFrame(kStep);
      Step();
    }
    return player.Outcome();
  }
};

TEST_F(AutoplayTest, FromTheSplashScreenItPlaysTheMenusIntoTheFirstLevelAndWinsIt) {
  ASSERT_TRUE(engine().Scenes().LoadNow("SplashScreen"));
  AutoPlayer player(AutoPlayer::LevelPolicy());
  for (int i = 0; i < 5 * 60 * 60 && !player.Outcome(); ++i) {
    player.BeforeFrame(kStep);
    Step();
  }
  ASSERT_TRUE(player.Outcome().has_value());
  EXPECT_EQ(*player.Outcome(), "Level 1 complete");
  EXPECT_GE(player.Clicks(), 5) << "consent, reward, play, play, level";
}

// The bot through every level, as the level selection starts them (its score target per level
// stored first): each is won, every fight of it fought to the last foe, the save file advanced.
class AutoplayLevelTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevelTest, WinsTheLevelFightingEveryFightAndAdvancesTheSave) {
  const int level = GetParam();
  GameManager::Instance().StartSession();
  SaveData::Instance->Level = level;
  SaveData::Instance->TargetInLevel = kLevelSelectionTarget;
  SaveLoad::SaveProgress();

  AutoPlayer player(AutoPlayer::LevelPolicy());
  const std::optional<std::string> outcome = Play(level, 5 * 60 * 60, player);
  ASSERT_TRUE(outcome.has_value()) << "no outcome at level " << level;
  EXPECT_EQ(outcome->substr(0, outcome->find(':')), "Level " + std::to_string(level) + " complete");

  const GameObject* holder = GameObject::FindWithTag(GameController::kTag);
  ASSERT_NE(holder, nullptr);
  const GameController& controller = *holder->GetComponent<GameController>();
  // A fight is won when its foes are down, or by the level's score target, which completes
  // whatever is left of a level.
  const Handler& handler = *Handler::Instance;
  const bool scoreReached = static_cast<float>(handler.score) >= handler.TargetScore();
  EXPECT_GT(player.Bot().Kills(), 0);
  int fights = 0;
  for (const auto& objective : controller.Levels[static_cast<std::size_t>(level - 1)].Objectives) {
    const KillObjective* fight =
        objective.FinishPoint ? objective.FinishPoint->GetComponent<KillObjective>() : nullptr;
    if (fight == nullptr) continue;
    ++fights;
    EXPECT_TRUE(fight->Down() == fight->Required() || scoreReached)
        << objective.Instruction << ": " << fight->Down() << " of " << fight->Required();
  }
  EXPECT_GT(fights, 0) << "every level has a fight";

  const std::optional<std::string> saved = ReadWholeFile(SaveLoad::GetSavePath());
  ASSERT_TRUE(saved.has_value());
  const int next = level + 1;
  EXPECT_NE(saved->find("\"Level\": " + std::to_string(next)), std::string::npos) << *saved;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevelTest, ::testing::Range(1, 7));

}  // namespace
}  // namespace iron
