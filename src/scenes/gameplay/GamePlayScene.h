// The gameplay scene: an open ground holding every level at once, the level controller that
// keeps the chosen one, its sounds, and the screen's panels.
#pragma once

namespace iron {

class Scene;

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kGamePlayBuildIndex = 4;

void BuildGamePlay(Scene& scene);

}  // namespace iron
