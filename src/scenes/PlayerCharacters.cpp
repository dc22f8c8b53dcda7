/*
 * Answers lookups over the constant character array and holds the shared lists of body colours and
 * body material names. The lists are built on first use and then live until the program ends, so
 * callers may keep the references.
 */
#include "scenes/PlayerCharacters.h"

#include "scenes/kit/KitPalette.h"

namespace iron {

const std::vector<PlayerCustomizer::BodyColor>& PlayerCharacters::BodyColors() {
  static const std::vector<PlayerCustomizer::BodyColor> colors{
      {{0.85f, 0.85f, 0.88f, 1}, 0, false}, {{0.85f, 0.2f, 0.2f, 1}, 20, true},
      {{0.2f, 0.45f, 0.9f, 1}, 30, true},   {{0.2f, 0.75f, 0.3f, 1}, 40, true},
      {{0.95f, 0.75f, 0.15f, 1}, 60, true}, {{0.15f, 0.15f, 0.18f, 1}, 80, true},
  };
  return colors;
}

const std::vector<std::string>& PlayerCharacters::BodyMaterials() {
  static const std::vector<std::string> names{
      std::string(KitPalette::kRobotBody), std::string(KitPalette::kCarPaint),
      std::string(KitPalette::kShipHull), std::string(KitPalette::kHeavyBody),
      std::string(KitPalette::kDragonScale)};
  return names;
}

// Compares text exactly, case included; the pointer leads into the constant array, so it stays
// valid.
const PlayerCharacter* PlayerCharacters::ForScene(std::string_view sceneName) {
  for (const PlayerCharacter& c : kPlayerCharacters) {
    if (sceneName == c.gameplayScene) return &c;
  }
  return nullptr;
}

// Matches by address, not by name: pass an element of the array itself, since a copy gives -1.
int PlayerCharacters::IndexOf(const PlayerCharacter& character) {
  for (std::size_t i = 0; i < kPlayerCharacterCount; ++i) {
    if (&kPlayerCharacters[i] == &character) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> PlayerCharacters::GameplayNames() {
  std::vector<std::string> names;
  for (const PlayerCharacter& c : kPlayerCharacters) names.emplace_back(c.gameplayScene);
  return names;
}

}  // namespace iron
