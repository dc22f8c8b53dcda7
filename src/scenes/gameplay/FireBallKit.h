// The templates of thrown fire balls (the robot's and the dragon's): a glowing core in a trail
// of flame on a trigger that flies itself, bursts with a bang where it lands, whooshes as it
// goes and removes itself if it meets nothing.
#pragma once

#include <cstdint>
#include <string>

#include "scenes/kit/EffectKit.h"

namespace iron {

class GameObject;
class Scene;

struct FireBallDesign {
  std::string name;
  float size = 0.7f;  // the core's diameter; the trigger is a little wider
  float speed = 28;
  int damage = 100;   // to what is on `mask`
  std::int32_t mask = 0;
  float lifetime = 3;
  EffectLook trail;
  EffectLook blast;
};

GameObject* BuildFireBallTemplate(Scene& scene, const FireBallDesign& design);

// Gives a trigger its own kinematic body, so it moves with its transform, never joins the body
// of what it hangs under, and its contacts reach its own scripts.
void MakeKinematicTrigger(GameObject& at);

}  // namespace iron
