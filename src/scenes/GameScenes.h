// Registers every scene of the game with the engine's scene manager.
#pragma once

#include <string>
#include <vector>

namespace iron {

class SceneManager;

void RegisterGameScenes(SceneManager& scenes);
// The names RegisterGameScenes registers, in its order.
std::vector<std::string> GameSceneNames();

}  // namespace iron
