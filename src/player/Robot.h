// Robot: the robot form's heavy punch. Its clip's event throws out a punch effect and, a tenth
// of a second later, a wide area blast; key P starts the punch unless a fire ball is winding up.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Animator;

class Robot : public Script {
 public:
  static constexpr float kBlastDelay = 0.1f;

  Ref<GameObject> punchParticle;
  float radius = 20;
  float power = 100;
  Ref<Animator> anim;

  void Update() override;

  // Events of the punch's clip; the last three are kept for clips that call them.
  void ActivateEffect();
  void ExplosionEffectNearestObjects();
  void ActivateAdditionalEffect() {}
  void ActivateCharacterEffect() {}
  void ActivateCharacterEffect2() {}

  const MethodTable& Methods() const override;
};

}  // namespace iron
