// The kit's enemy robots: the kit robot in an enemy livery, at a size, with a hit box on each
// fist and foot (and a muzzle for the shooters), and the "EnemyRobot" animator controller that
// their brains drive. Gameplay builders add the brain, eyes and health bar.
//
//   GameObject* robot = EnemyKit::Robot(scene, {.position = {0, 0, 20}},
//                                       {.livery = EnemyKit::Livery::Crimson, .scale = 1.2f});
#pragma once

#include <memory>

#include "enemies/ColliderType.h"
#include "scenes/GameLayers.h"
#include "scenes/kit/ModelBuilder.h"

namespace iron {

class AIHitBoxDamage;
class AnimatorController;
class GameObject;
class Scene;

class EnemyKit {
 public:
  static constexpr int kLayer = GameLayers::kEnemy;
  static constexpr const char* kTag = "Enemy";
  static constexpr const char* kMuzzle = "Muzzle";

  enum class Livery { Crimson, Rust, Violet, Olive };
  static constexpr int kLiveries = 4;

  struct Look {
    Livery livery = Livery::Crimson;
    float scale = 1;      // the robot is about 2 m tall at 1
    bool shooter = false;  // a blaster on the right fist, with the muzzle in front of it
  };

  // The robot on its root, facing +Z: kinematic body and capsule on the enemy layer, tagged
  // "Enemy", an animator playing the controller for its kind, and its hit boxes switched off.
  static GameObject* Robot(Scene& scene, const ModelPlacement& placement, const Look& look);

  // States "Idle", "Walk", "Hit", "Dead", "Special" (which reports its start and end by the
  // events StartFireThrow and StopFireThrow), "Attack1".."Attack3" carrying the hit-box
  // behaviour, "Punch" and "Kick"; a shooter's attack states fire InstantiateBullet.
  static std::shared_ptr<const AnimatorController> Controller(bool shooter);
};

}  // namespace iron
