/*
 * Keeps one constant table that pairs a scene's name and build index with the function that fills
 * it, and hands those rows to the scene manager. RegisterGameScenes and GameSceneNames walk the
 * same table from top to bottom, so a row added there reaches both, in the same order.
 */
#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/PlayerCharacters.h"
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

// Turns a character index into a plain void(Scene&) function, which is the form the table's build
// column takes; instance 1, for example, builds for the second entry, Roadblaze.
template <std::size_t Character>
void BuildCharacterGamePlay(Scene& scene) {
  BuildGamePlayFor(scene, kPlayerCharacters[Character]);
}
// Compares the text of the names, not the pointers; renaming the first character's scene in one
// place alone stops the build here.
static_assert(std::string_view(kPlayerCharacters[0].gameplayScene) == kGamePlaySceneName,
              "the first character plays in the scene with the gameplay build index");

// Each scene's builder goes here as it is written.
constexpr GameScene kScenes[] = {
    {kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay},
    {kSplashSceneName, kSplashBuildIndex, BuildSplashScreen},
    {kMainMenuSceneName, kMainMenuBuildIndex, BuildMainMenu},
    {kLevelSelectionSceneName, kLevelSelectionBuildIndex, BuildLevelSelection},
    {kPlayerSelectionSceneName, kPlayerSelectionBuildIndex, BuildPlayerSelection},
    // Scenes opened by name only: the other characters' gameplay, then test grounds.
    {kPlayerCharacters[1].gameplayScene, -1, BuildCharacterGamePlay<1>},
    {kPlayerCharacters[2].gameplayScene, -1, BuildCharacterGamePlay<2>},
    {kPlayerCharacters[3].gameplayScene, -1, BuildCharacterGamePlay<3>},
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
