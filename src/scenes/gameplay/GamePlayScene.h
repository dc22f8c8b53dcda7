// The gameplay scene: an open ground holding every level at once, the level controller that
// keeps the chosen one, its sounds, and the screen's panels. Every character has its own, under
// its scene name: the same city and levels, played in that character's forms.
#pragma once

namespace iron {

class Scene;
struct PlayerCharacter;

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kGamePlayBuildIndex = 4;

// The first character's scene.
void BuildGamePlay(Scene& scene);
void BuildGamePlayFor(Scene& scene, const PlayerCharacter& character);

}  // namespace iron
