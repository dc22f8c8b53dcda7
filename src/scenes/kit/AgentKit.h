// The kit's navigation agents: a four-legged walker drone with a carapace, a head (one of a
// few, shown at random), a gun turret for the shooters, and the "Agent" animator controller
// whose states their controller plays and whose events land its blows. Hostile walkers wear
// dark enemy paints; companions are white and blue. Gameplay builders add the brain.
//
//   GameObject* walker = AgentKit::Walker(scene, {.position = {0, 0, 20}}, {.shooter = true});
#pragma once

#include <memory>
#include <vector>

#include "scenes/GameLayers.h"
#include "scenes/kit/ModelBuilder.h"

namespace iron {

class AnimatorController;
class GameObject;
class Material;
class Scene;

class AgentKit {
 public:
  static constexpr const char* kTurret = "Turret";
  static constexpr const char* kMuzzles[] = {"Muzzle_L", "Muzzle_R"};
  static constexpr const char* kHeadAnchor = "Hips/Head";
  static constexpr float kHeight = 1.6f;  // to the top of the carapace
  static constexpr float kRadius = 0.75f;

  struct Look {
    bool shooter = false;    // a twin-barrelled turret on the back
    bool companion = false;  // the player's side: friendly colours
  };

  // The walker on its root, facing +Z: a kinematic body and a capsule, an animator playing
  // the "Agent" controller with its poser, the carapace drawn by a skinned renderer that takes
  // a random paint, the belly and head that take theirs, and the heads built hidden.
  static GameObject* Walker(Scene& scene, const ModelPlacement& placement, const Look& look);

  // States "Idle", "Walk", "Run", "Attack" (its hit frame calls ApplyDamage), "GetHit" (ends
  // with AfterGetHit), "Death" (HideBody, FinalDeath). An attack hands over to "Idle", whose
  // start reports AfterAttack and whose end reports AfterIdle.
  static std::shared_ptr<const AnimatorController> Controller();

  // The paints a walker's carapace and belly draw from.
  static const std::vector<std::shared_ptr<Material>>& ShellPaints(bool companion);
  static const std::vector<std::shared_ptr<Material>>& BellyPaints(bool companion);
};

}  // namespace iron
