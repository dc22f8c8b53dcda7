// The player's side of the gameplay scene: the robot, car and rolling animal forms at the
// level's start, the three transformation models, each form's camera rig, the gameplay
// controller that changes one form into another, the pickups lying in every level and the
// templates that enemies and props drop and blow up with.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace iron {

class GameController;
class Handler;
class Scene;

// Where the pickups of each level lie, along the way from its start to its markers.
std::vector<Vector3> LevelPickupSpots(int levelNumber);

// Builds the forms and their controller; the level controller's levels must be built.
Handler* BuildGamePlayPlayer(Scene& scene, GameController& controller);

}  // namespace iron
