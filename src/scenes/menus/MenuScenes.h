// The four menu scenes: splash with the consent question, main menu with daily rewards and
// promotion, character selection and level selection.
#pragma once

namespace iron {

class Scene;

inline constexpr const char* kSplashSceneName = "SplashScreen";
inline constexpr int kSplashBuildIndex = 0;
inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kMainMenuBuildIndex = 1;
inline constexpr const char* kLevelSelectionSceneName = "LevelSelection";
inline constexpr int kLevelSelectionBuildIndex = 2;
inline constexpr const char* kPlayerSelectionSceneName = "PlayerSelection";
inline constexpr int kPlayerSelectionBuildIndex = 3;
// The level selection's score multiple: a level's target is 1000 x its number + 500, enough
// that the level's fights, not the traffic and tornado's points, end it.
inline constexpr float kLevelTargetMultiple = 1000;

void BuildSplashScreen(Scene& scene);
void BuildMainMenu(Scene& scene);
void BuildLevelSelection(Scene& scene);
void BuildPlayerSelection(Scene& scene);

}  // namespace iron
