/*
 * Maps each screen to its registered scene name and loads scenes by that name, so a bad enum value
 * ends in a log line instead of a load request.
 */
#include "core/Scenes.h"

#include <string>

#include "platform/core/SceneManager.h"
#include "platform/services/Debug.h"

namespace iron {

std::string_view SceneName(Scenes scene) {
  switch (scene) {
    case Scenes::SplashScreen: return "SplashScreen";
    case Scenes::MainMenu: return "MainMenu";
    case Scenes::LevelSelection: return "LevelSelection";
    case Scenes::PlayerSelection: return "PlayerSelection";
    case Scenes::GamePlay: return "GamePlay";
  }
  // Reached only by a value cast from outside the enumerators, such as 7.
  return {};
}

void LoadScene(Scenes scene) {
  const std::string_view name = SceneName(scene);
  if (name.empty()) {
    Debug::LogError("LoadScene: " + std::to_string(static_cast<int>(scene)) +
                    " is not one of the game's scenes");
    return;
  }
  SceneManager::LoadScene(name);
}

}  // namespace iron
