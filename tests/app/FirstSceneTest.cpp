// How a run starts: a level asked for on the command line is played as the level selection
// starts it, and an unknown scene is refused.
#include <gtest/gtest.h>

#include "app/FirstScene.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "scenes/menus/MenuScenes.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Calls LoadFirstScene with hand-filled options and checks its answer and the level state it
// leaves behind. GameManager is a shared instance that outlives one test, so it is reset before
// and after each; otherwise a level chosen in one test could reach the next.
class FirstSceneTest : public testing::EngineTest {
 protected:
  FirstSceneTest() {
    GameManager::ResetForTests();
    engine().Scenes().Register("Street", 0, [](Scene& s) { s.CreateGameObject("Lamp"); });
  }
  ~FirstSceneTest() override { GameManager::ResetForTests(); }
};

TEST_F(FirstSceneTest, ALevelOnTheCommandLineGetsTheLevelSelectionsScoreTarget) {
  RunOptions options;
  options.scene = "Street";
  options.level = 3;
  ASSERT_EQ(LoadFirstScene(engine().Scenes(), options), FirstScene::Loaded);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  ASSERT_NE(SaveData::Instance, nullptr);
  // Giving a level replaces the default target with the multiple used for levels.
  EXPECT_FLOAT_EQ(SaveData::Instance->TargetInLevel, kLevelTargetMultiple);
}

TEST_F(FirstSceneTest, WithoutALevelTheSavedTargetStands) {
  RunOptions options;
  options.scene = "Street";
  ASSERT_EQ(LoadFirstScene(engine().Scenes(), options), FirstScene::Loaded);
  // With no level given, SaveData may not exist yet; the default then counts as the target, so the
  // check holds either way.
  const float saved = SaveData::Instance ? SaveData::Instance->TargetInLevel
                                         : SaveData::kDefaultTargetInLevel;
  EXPECT_FLOAT_EQ(saved, SaveData::kDefaultTargetInLevel);
}

TEST_F(FirstSceneTest, AnUnknownSceneIsRefused) {
  RunOptions options;
  options.scene = "Nowhere";
  EXPECT_EQ(LoadFirstScene(engine().Scenes(), options), FirstScene::Unknown);
}

}  // namespace
}  // namespace iron
