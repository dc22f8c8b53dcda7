// RobotAttacks: the robot's kick-and-punch combo and its fire ball. Kicks and punches share
// one three-step combo (small, medium, big), driven by the Kick and Punch buttons and moved on
// by events in the attack clips, which also arm the fist and foot hit boxes and show the
// limbs' splashes. The fire ball is held in the hand with one press and thrown by the clip.
//
// A form change can hide the robot in the middle of any of this: hiding it lets go of the
// combo, the hit boxes, the hand effect and the fire-ball button, so nothing stays stuck.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Animator;
class Button;
class Transform;

class RobotAttacks : public Script {
 public:
  static constexpr float kFireBallCooldown = 2;
  static constexpr float kHitBoxTime = 1;

  Ref<Button> FireBallButton;
  Ref<GameObject> FireBallInHand;
  Ref<GameObject> FireBall;
  Ref<Transform> spawnPoint;
  Ref<GameObject> splashParticleLLeg, splashParticleRLeg, splashParticleLHand, splashParticleRHand;
  std::vector<Ref<GameObject>> collider;
  Ref<Animator> anim;

  void Start() override;
  void OnDisable() override;

  // Buttons.
  void Kickit();
  void Punchit();
  void FireBallAttack();

  // Events of the attack clips.
  void Press1Time();
  void Press2Time();
  void Press3Time();
  void RestartAttack();
  void ActiveColliders();
  void SplashEffect(std::string name);
  void DisableSplash();
  void ThrowBall();

  int Counter() const { return counter; }
  bool FireBallReady() const;

  const MethodTable& Methods() const override;

 private:
  struct Step {
    Name first;   // bool set on the first step
    Name second;  // trigger of the medium step
    Name third;   // trigger of the big step
  };
  void Combo(const Step& step);
  void SetHitBoxes(bool active);
  void ReleaseEverything();
  Coroutine HitBoxesFor(float seconds);
  Coroutine FireBallCooldown();

  bool PressOneTime = false, PressTwoTime = false, PressThreeTime = false;
  int counter = 0;
};

}  // namespace iron
