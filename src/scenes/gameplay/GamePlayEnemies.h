// The ground enemies of the gameplay scene: robots of a few sizes and liveries that patrol
// round each level's objectives, see the player, chase, strike or shoot, show their health,
// die, pay and drop a pickup, and leave a wreck that clears itself away.
#pragma once

#include <vector>

#include "level/GameController.h"
#include "scenes/kit/EnemyKit.h"

namespace iron {

class GameObject;
class Scene;

struct EnemyDesign {
  EnemyKit::Look look;
  float health = 100;
  bool special = false;  // a flame attack now and then
};

// What every enemy of a scene shares: its bullet, its wreck and the explosion of its special
// attack, kept as templates.
struct EnemyAssets {
  GameObject* bullet = nullptr;
  GameObject* wreck = nullptr;

  static EnemyAssets Build(Scene& scene);
};

// One enemy, live at `placement` or, with placement.asTemplate, a template to copy.
GameObject* BuildEnemy(Scene& scene, const EnemyDesign& design, const ModelPlacement& placement,
                       const EnemyAssets& assets);

// The make-up of a level's index-th robot: three sizes in turn, the bigger the tougher, the
// biggest (when not a shooter) breathing fire now and then, in the liveries in turn.
EnemyDesign EnemyDesignFor(int level, int index, bool shooter);

// Places each level's enemies under its root, and makes sure the ground they walk has a
// navigation mesh.
void BuildGamePlayEnemies(Scene& scene, const std::vector<GameController::Level_Data>& levels);

}  // namespace iron
