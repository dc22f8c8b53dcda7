// NovaEffect: the robot's super punch (a leap that lands with an area blast) and the landing
// effect it plays after every jump. The first frame back on the ground plays the effect chosen
// by what started the jump (super punch, jump, or the default) and restores the default effect
// and jump power.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Button;
class ParticleSystem;
class ThirdPersonCharacter;

class NovaEffect : public Script {
 public:
  static constexpr float kSuperPunchCooldown = 7;
  static constexpr float kTrafficSwitchOff = 2.5f;

  float radius = 5;
  float power = 10;
  // The character's jump power for the super punch's leap, and the one restored on landing.
  float superPunchJumpPower = 10;
  float landingJumpPower = 15;
  Ref<Button> superPunchButton;
  Ref<ParticleSystem> earthParticle;
  Ref<ParticleSystem> NovaBlast;
  Ref<ParticleSystem> jumpParticle;
  Ref<ParticleSystem> superPunch;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void SuperPunchClick();
  void JumpClick();
  // Event of the super punch's clip.
  void ExplosionEffectNearestObjects();

  const MethodTable& Methods() const override;

 private:
  Coroutine ButtonCooldown();
  Coroutine SwitchOffLater(Ref<GameObject> car);

  Ref<ParticleSystem> tempParticle;
  Ref<ThirdPersonCharacter> _character;
  bool canBlast = false;
};

}  // namespace iron
