// The levels of the gameplay scene: where each level's finish points stand and what they ask,
// which levels run against the clock, their reward tiers and the props they place.
#pragma once

#include <string>
#include <vector>

#include "level/GameController.h"
#include "platform/math/Vector3.h"

namespace iron {

class Scene;

struct LevelPlan {
  struct Goal {
    Vector3 position;
    std::string instruction;
    // Above zero, a fight: this many ground robots guard the spot and the objective is done
    // when they are all down, instead of when the player reaches a marker.
    int kills = 0;
    // What it says to a player flying the dragon, where the words for the robot do not fit.
    std::string flyerInstruction = "";
  };
  std::vector<Goal> goals;
  int minutes = 0;  // 0:00 for a level without a countdown
  int seconds = 0;
  bool giveReward = false;
  std::vector<Vector3> crates;  // where the level's props are moved when it starts
  // Who the level puts in the player's way; each scene builder reads its own count and
  // places that many under the level's root, so they come and go with the level.
  struct Foes {
    int robots = 0;      // ground robots, guards and shooters
    int agents = 0;      // navigation agents that chase, flee or wander
    int companions = 0;  // agents that follow the player and fight for it
    int ships = 0;       // flying ships
    int spawners = 0;    // carrier ships that drop ground robots
  };
  Foes foes;
};

const std::vector<LevelPlan>& GamePlayLevelPlans();

// Builds every level's root object (inactive until the controller keeps it) and returns the
// records the level controller holds.
// A flyer's levels say what to do in the dragon's words.
std::vector<GameController::Level_Data> BuildGamePlayLevels(Scene& scene, bool flyer = false);

}  // namespace iron
