#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace iron {

void RegisterGameScenes(SceneManager& scenes) {
  // Each scene's builder registers here as it is written.
  scenes.Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
}

}  // namespace iron
