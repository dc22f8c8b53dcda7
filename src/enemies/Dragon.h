// Dragon: the attacks of the dragon the player flies. Key F breathes fire, key E throws a fire
// ball (the on-screen buttons call the same two), one at a time. The breath's clip turns the
// flame on and off by its events and holds the dragon still in the air while it burns; the
// throw's clip lets the ball go at its throw frame.
#pragma once

#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Animator;

class Dragon : public Script {
 public:
  static constexpr Name kFlameState = "Fly Flame Attack";
  static constexpr Name kFireBallState = "FireBall";

  Ref<Animator> anim;
  Ref<GameObject> particle;       // the flame breath, with its particle system
  Ref<GameObject> fireBall;       // template of the thrown ball
  Ref<GameObject> fireBallSpawn;  // its rotation is the throw's direction
  Ref<GameObject> _Dragon;        // the body with its rigid body
  Ref<GameObject> touch_TrackPad;

  void Start() override;
  void Update() override;

  void FlameAttack();
  void FireBall();
  // Events of the clips.
  void FireThrow();
  void FireThrowOff();
  void ThrowFireBall();

  const MethodTable& Methods() const override;

 private:
  bool Attacking() const;
  void SetKinematic(bool kinematic);
  void WarnOnce(const char* what);

  bool warned_ = false;
};

}  // namespace iron
