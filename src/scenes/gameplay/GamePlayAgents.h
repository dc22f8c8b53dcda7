// The navigation agents of the gameplay scene: four-legged walker drones on the city's
// streets that wander, patrol their street, chase and strike or shoot, or run from the player,
// and the player's companions, white walkers that follow the form in play and shoot its enemies.
#pragma once

#include <vector>

#include "level/GameController.h"

namespace iron {

class Handler;
class Scene;
struct CityMap;

// Places each level's hostile agents and companions (as many as its plan asks) under its root.
void BuildGamePlayAgents(Scene& scene, const CityMap& city,
                         const std::vector<GameController::Level_Data>& levels, Handler& handler);

}  // namespace iron
