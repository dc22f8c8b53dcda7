// Registers every scene of the game with the engine's scene manager.
#pragma once

namespace iron {

class SceneManager;

void RegisterGameScenes(SceneManager& scenes);

}  // namespace iron
