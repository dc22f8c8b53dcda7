#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/city/CityScene.h"
#include "scenes/drive/TestDriveScene.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/reference/ReferenceLevelScene.h"
#include "scenes/walk/TestWalkScene.h"

namespace iron {

namespace {

struct GameScene {
  const char* name;
  int buildIndex;
  void (*build)(Scene&);
};

// Each scene's builder goes here as it is written.
constexpr GameScene kScenes[] = {
    {kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay},
    {kSplashSceneName, kSplashBuildIndex, BuildSplashScreen},
    {kMainMenuSceneName, kMainMenuBuildIndex, BuildMainMenu},
    {kLevelSelectionSceneName, kLevelSelectionBuildIndex, BuildLevelSelection},
    {kPlayerSelectionSceneName, kPlayerSelectionBuildIndex, BuildPlayerSelection},
    // Scenes opened by name only.
    {kCitySceneName, -1, BuildCityScene},
    {kReferenceLevelSceneName, -1, BuildReferenceLevel},
    {kTestDriveSceneName, -1, BuildTestDrive},
    {kTestWalkSceneName, -1, BuildTestWalk},
};

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
  for (const GameScene& s : kScenes) scenes.Register(s.name, s.buildIndex, s.build);
}

std::vector<std::string> GameSceneNames() {
  std::vector<std::string> names;
  for (const GameScene& s : kScenes) names.emplace_back(s.name);
  return names;
}

}  // namespace iron
