// The player's side of the gameplay scene: the robot, car and rolling animal forms at the
// level's start, the three transformation models, each form's camera rig, the gameplay
// controller that changes one form into another, the pickups lying in every level and the
// templates that enemies and props drop and blow up with.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace iron {

class GameController;
class GameObject;
class Handler;
class Scene;
class Transform;
struct PlayerCharacter;

// Where the pickups of each level lie, along the way from its start to its markers.
std::vector<Vector3> LevelPickupSpots(int levelNumber);

// Degrees the follow cameras look round per unit of "Mouse X" / "Mouse Y" (a tenth of a pixel
// at the player's mouse speed): a drag across the screen turns the view about half round.
inline constexpr float kGamePlayLookSensitivity = 1.5f;

// A camera in the scene's look (its sky, how far it sees), tagged as the main camera and
// hearing for the player.
GameObject* GamePlayCamera(Scene& scene, const std::string& name, Transform* parent);

// Builds the character's forms and their controller; the level controller's levels must be
// built. The transforming robots get the robot, car and animal; the dragon flies alone.
Handler* BuildGamePlayPlayer(Scene& scene, GameController& controller, const PlayerCharacter& character);
// Once the HUD is up: the forms wear the character's chosen body colour, and a character that
// starts in its car is shown in it.
void ShowStartingForm(Handler& handler, const PlayerCharacter& character);

}  // namespace iron
