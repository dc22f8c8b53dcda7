#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/city/CityScene.h"
#include "scenes/drive/TestDriveScene.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/walk/TestWalkScene.h"

namespace iron {

void RegisterGameScenes(SceneManager& scenes) {
  // Each scene's builder registers here as it is written.
  scenes.Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
  scenes.Register(kSplashSceneName, kSplashBuildIndex, BuildSplashScreen);
  scenes.Register(kMainMenuSceneName, kMainMenuBuildIndex, BuildMainMenu);
  scenes.Register(kLevelSelectionSceneName, kLevelSelectionBuildIndex, BuildLevelSelection);
  scenes.Register(kPlayerSelectionSceneName, kPlayerSelectionBuildIndex, BuildPlayerSelection);
  // Scenes opened by name only.
  scenes.Register(kCitySceneName, -1, BuildCityScene);
  scenes.Register(kTestDriveSceneName, -1, BuildTestDrive);
  scenes.Register(kTestWalkSceneName, -1, BuildTestWalk);
}

}  // namespace iron
