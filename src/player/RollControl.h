// The rolling animal form's keyboard and pad controller: the player spins the body with torque
// relative to the camera's view, jumps with an upward impulse once the body has touched the
// ground, and the head rides on the body, turning to face where it rolls.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Rigidbody;
class Transform;

class RollControl : public Script {
 public:
  static constexpr float kAxisScale = 100;
  static constexpr float kHeadDipRate = 3;

  Ref<Transform> head;
  float jumpForce = 80;
  float moveSpeed = 50;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(Collision& collision) override;

  bool canJump() const { return canJump_; }
  Vector3 torque() const { return torque_; }

  // An axis value scaled to stick units and rounded to the nearest whole number, halves to
  // the even neighbour (0.5 gives 0, 1.5 gives 2, 2.5 gives 2).
  static float StickUnits(float axis);

 private:
  void FaceMotion(Rigidbody& body, float dt);

  Vector3 jumpVector{0, 1, 0};
  float normalMaxVelocity = 24;
  float headSpeed = 7;
  bool canJump_ = true;
  Ref<Rigidbody> rb;
  Vector3 torque_;
  float torqueX = 0, torqueZ = 0;
  Vector3 headAngle{0, 0, 1};
  float lookX = 0, lookZ = 0, lookDown = 0;
  bool warned_ = false;
};

}  // namespace iron
