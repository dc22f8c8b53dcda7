// ThirdPersonCharacter: walks, runs, turns, crouches and jumps a character that stands on a
// rigid body (capsule, rotation frozen) by setting its velocity, so forces, explosions and the
// engine's contact call-ins reach it like any other body. It tells the object's Animator what it
// does through the floats "Forward", "Turn", "Jump", "StrafeForward", "StrafeTurn" and the bools
// "OnGround", "Crouch" (only those the controller has).
//
// A control script calls Move once a physics step with a world-space direction: magnitude 0.5
// walks, 1 runs. The character checks the ground itself each step (a ball cast down on
// `groundMask`).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace iron {

class Animator;
class CapsuleCollider;
class Rigidbody;

class ThirdPersonCharacter : public Script {
 public:
  float JumpPower = 6;       // upward speed of a jump, m/s
  bool CanUseSprint = true;  // read by control scripts through SprintScaled
  std::int32_t groundMask = Physics::DefaultRaycastLayers;
  // Shown only while the character stands on the ground (attack buttons, a shadow ...).
  std::vector<Ref<GameObject>> groundedOnly;

  float moveSpeed = 6;              // m/s at "Forward" 1
  float movingTurnSpeed = 360;      // degrees per second while running
  float stationaryTurnSpeed = 180;  // degrees per second while standing
  float groundAcceleration = 40;    // how quickly the ground speed follows the stick, m/s²
  float pushDeceleration = 8;       // how quickly a push (explosion, hit) wears off, m/s²
  float airControl = 4;             // steering in the air, m/s²
  float gravityMultiplier = 2;      // heavier falls read better than true gravity
  float groundCheckDistance = 0.25f;
  float strafeSpeed = 0.5f;  // of moveSpeed: aiming, the character walks

  // `move` is in world space; longer than 1 is cut to 1. A NaN is logged and ignored.
  void Move(Vector3 move, bool crouch, bool jump);
  // While aiming: the animator's strafe floats follow the stick (in the character's own axes)
  // and the character steps that way at `strafeSpeed`, keeping its heading.
  void StrafeMotion(Vector3 move);
  void StrafeMotion(float turn, float forward);
  // Eases "Forward" and "Turn" back to 0.
  void ResetAnimator();
  // The grounded part of Move: crouching and, when allowed, the jump. Jumps need the ground
  // and, when the controller has a "Grounded" state, that state playing.
  void HandleGroundedMovement(bool crouch, bool jump);

  bool IsGrounded() const { return grounded_; }
  bool IsCrouching() const { return crouching_; }
  float ForwardAmount() const { return forwardAmount_; }
  float TurnAmount() const { return turnAmount_; }
  Vector3 GroundNormal() const { return groundNormal_; }
  // A stick scaled for the sprint button: double while held, half otherwise (walk), when
  // sprinting is allowed; unchanged when it is not.
  Vector3 SprintScaled(Vector3 move, bool sprintHeld) const;

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool Resolve();
  void CheckGround();
  // A ball cast on the ground mask that passes by the character's own body (triggers ignored).
  bool CastFromInside(Vector3 origin, float radius, Vector3 direction, float distance,
                      RaycastHit& hit) const;
  void ShowGroundedOnly();
  void ApplyTurn();
  Vector3 HeadingVelocity() const;
  // Eases the ground speed towards `target` (m/s, level), letting pushes slide out.
  void ApplyGroundVelocity(Rigidbody& body, Vector3 target);
  void ApplyAirborneMovement(Rigidbody& body);
  void ScaleCapsule(bool crouch);
  bool AllowedToJump() const;
  void UpdateAnimator(Vector3 velocity);
  void RefreshParameters();
  void SetDamped(bool present, Name parameter, float value);
  void WarnOnce(unsigned bit, const char* what);
  bool Accept(Vector3 move, const char* use);

  Ref<Rigidbody> body_;
  Ref<CapsuleCollider> capsule_;
  Ref<Animator> animator_;

  // Animator parameter presence, looked up once per controller.
  struct Parameters {
    const void* controller = nullptr;
    bool forward = false, turn = false, jump = false, onGround = false, crouch = false;
    bool strafeForward = false, strafeTurn = false, groundedState = false;
  } params_;

  bool grounded_ = false;
  bool groundedShown_ = true;
  bool shownOnce_ = false;
  bool crouching_ = false;
  float capsuleHeight_ = 0;
  Vector3 capsuleCenter_;
  float forwardAmount_ = 0;
  float turnAmount_ = 0;
  Vector3 groundNormal_ = Vector3::up();
  Vector3 move_;
  float checkDistance_ = 0.25f;
  unsigned warned_ = 0;
};

}  // namespace iron
