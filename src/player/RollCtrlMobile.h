// The rolling animal form's touch controller: the on-screen stick spins the body with torque
// relative to the camera's view (each axis past its dead zone), the fire button jumps once the
// body has touched the ground, a rolling sound loops while the stick is off centre, and the
// chosen character's trail streams behind while the body is on the ground. Its special attack
// switches an attack sphere on for a while and hides its button until it is ready again.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class AudioClip;
class AudioSource;
class Rigidbody;
class SphereCollider;
class TrailRenderer;
class Transform;

class RollCtrlMobile : public Script {
 public:
  Ref<Transform> head;
  Ref<AudioSource> Source;
  Ref<AudioSource> EmptySource;
  std::shared_ptr<AudioClip> BallJump;
  std::shared_ptr<AudioClip> SpecialAttackSound;
  float jumpForce = 80;
  float moveSpeed = 50;
  Ref<SphereCollider> Collider;
  Ref<GameObject> AttackButton;
  float WaitToDisable = 1;
  float waitforbuttonforactivate = 3;
  std::vector<Ref<TrailRenderer>> Trail;
  bool IsGrounded = false;
  float m_GroundCheckDistance = 1;
  // Shown while the attack sphere is on: what the player sees of the attack.
  Ref<GameObject> attackEffect;

  // A stick value past its dead zone, moved towards 0 by the dead zone (25 → 15), else 0.
  static float PastDeadZone(float value, float deadZone);

  void SpecialEffect();
  bool Attacking() const;
  Vector3 torque() const { return torque_; }
  bool canJump() const { return canJump_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnCollisionEnter(Collision& collision) override;
  const MethodTable& Methods() const override;

 private:
  void Roll(Rigidbody& body, float h, float v);
  void CheckGround();
  void EndAttack();
  void ShowButton();

  Vector3 jumpVector{0, 1, 0};
  float normalMaxVelocity = 24;
  float deadZoneH = 10;
  float deadZoneV = 10;
  bool canJump_ = true;
  Ref<Rigidbody> rb;
  Ref<TrailRenderer> trail_;
  Vector3 torque_;
  float torqueX = 0, torqueZ = 0;
  // Game times the attack ends and its button returns; a form change ends both at once.
  double attackEndsAt_ = -1;
  double buttonBackAt_ = -1;
  bool warnedSticks_ = false;
};

}  // namespace iron
