// WalkControl: the test walk's player: the move stick ("Joystick Move X"/"Y": keys, pad or the
// on-screen stick) walks the robot relative to the camera, "Sprint" runs, "Jump" jumps, C
// crouches, F (pad B, the on-screen Kick button) kicks and E (pad Y, Punch) punches, each press
// the next of three; a blow that lands on a sentry in front knocks it. It stands still while a
// blow plays.
#pragma once

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Animator;
class AudioSource;
class ThirdPersonCharacter;

class WalkControl : public Script {
 public:
  Ref<Transform> view;  // the camera whose heading "forward" means

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // True while a kick or a punch plays.
  bool Attacking() const;

 private:
  void Strike(bool kick);
  // The blow lands a moment after the press, when the limb is out.
  Coroutine Land(float after);
  Vector3 StickMove() const;

  Ref<ThirdPersonCharacter> character_;
  Ref<Animator> animator_;
  Ref<AudioSource> voice_;
  bool jump_ = false;
  bool wasGrounded_ = true;
  int kicks_ = 0;
  int punches_ = 0;
};

}  // namespace iron
