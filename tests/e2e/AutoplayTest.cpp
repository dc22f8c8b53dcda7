// A level played end to end by the scripted player through real pointer events: the outcome
// it reads and the progress it leaves in the save file.
#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/services/AtomicFile.h"
#include "scenes/GameScenes.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class AutoplayTest : public testing::EngineTest {
 protected:
  AutoplayTest() {
    GameManager::ResetForTests();
    RegisterGameScenes(engine().Scenes());
  }
  ~AutoplayTest() override {
    GameManager::ResetForTests();
  }

  std::optional<std::string> Play(int level, int maxFrames) {
    GameManager::Instance().CurrentLevel = level;
    EXPECT_TRUE(engine().Scenes().LoadNow("GamePlay"));
    AutoPlayer player(AutoPlayer::LevelPolicy());
    for (int i = 0; i < maxFrames && !player.Outcome(); ++i) {
      player.BeforeFrame(kStep);
      Step();
    }
    return player.Outcome();
  }
};

TEST_F(AutoplayTest, WinsTheFirstLevelAndUnlocksTheSecond) {
  const std::optional<std::string> outcome = Play(1, 50 * 60);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, "Level 1 complete");
  const std::optional<std::string> saved = ReadWholeFile(SaveLoad::GetSavePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->find("\"Level\": 2"), std::string::npos);
}

}  // namespace
}  // namespace iron
