// The characters a player chooses between, in the order the character screen shows them: the
// name each is saved under, the gameplay scene it plays in, the form it fights in, and the
// body colours every character can wear with the materials those colours paint.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menus/PlayerCustomizer.h"

namespace iron {

enum class CharacterForm {
  Robot,       // the transforming robot with its car and animal
  HeavyRobot,  // the same, bigger and heavier, in its own body colour
  Dragon,      // a flying, fire-breathing dragon
};

struct PlayerCharacter {
  const char* name;
  const char* gameplayScene;
  CharacterForm form;
  bool startsInCar = false;
};

inline constexpr PlayerCharacter kPlayerCharacters[] = {
    {"Ironclad", "GamePlay", CharacterForm::Robot},
    {"Roadblaze", "GamePlayRoadblaze", CharacterForm::Robot, true},
    {"Skyreaver", "GamePlaySkyreaver", CharacterForm::Dragon},
    {"Vanguard", "GamePlayVanguard", CharacterForm::HeavyRobot},
};
inline constexpr std::size_t kPlayerCharacterCount = std::size(kPlayerCharacters);

struct PlayerCharacters {
  // The six body colours at their gem prices; the first is worn free.
  static const std::vector<PlayerCustomizer::BodyColor>& BodyColors();
  // The materials (by name) that are a body: robot plates, car paint, ship hull, the heavy
  // robot's plates and the dragon's scales; never glass, lights, tyres or joints.
  static const std::vector<std::string>& BodyMaterials();
  // The character whose gameplay scene has this name, or null.
  static const PlayerCharacter* ForScene(std::string_view sceneName);
  // Its place in the character list (the save's order).
  static int IndexOf(const PlayerCharacter& character);
  static std::vector<std::string> GameplayNames();
};

}  // namespace iron
