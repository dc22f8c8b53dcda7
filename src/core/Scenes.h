// The game's screens in build order. Screens keep a previous and next scene of this type and
// move by loading the scene registered under the enumerator's text.
#pragma once

#include <string_view>

namespace iron {

enum class Scenes {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  GamePlay = 4
};

// The registered name of the scene ("MainMenu" for Scenes::MainMenu); empty for a value that
// names no scene.
std::string_view SceneName(Scenes scene);

// Loads the scene at the end of the frame; a value that names no scene is logged and ignored.
void LoadScene(Scenes scene);

}  // namespace iron
