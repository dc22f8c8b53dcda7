/*
 * Each physics step turns the stick into torque, handles the jump and then turns the head by the
 * body's velocity; Update only keeps the head at the body's position. canJump_ links the parts: a
 * jump clears it, a touch of the ground sets it, and the head turns only while it is set.
 */
#include "player/RollControl.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
constexpr const char* kGroundTag = "Ground";
constexpr float kZeroDirection = 0.00001f;
}  // namespace

float RollControl::StickUnits(float axis) { return std::nearbyint(axis * kAxisScale); }

void RollControl::Start() {
  rb = GetComponent<Rigidbody>();
  // Caps the spin, which the torque added in every physics step would otherwise keep building up.
  if (Rigidbody* body = rb.get()) body->SetMaxAngularVelocity(normalMaxVelocity);
  canJump_ = true;
}

void RollControl::Update() {
  if (Transform* h = head.get()) h->SetPosition(transform()->Position());
}

void RollControl::FixedUpdate() {
  Rigidbody* body = rb.get();
  if (body == nullptr) {
    if (!warned_) Debug::LogWarning("RollControl on " + gameObject()->name + ": no rigid body");
    warned_ = true;
    return;
  }
  const float h = StickUnits(Input::GetAxis("Horizontal"));
  const float v = StickUnits(Input::GetAxis("Vertical"));
  // Rolling forward is a spin about x, and rolling right a negative spin about z: full right gives
  // h = 100 and torqueZ = -100.
  torqueX = v;
  torqueZ = -h;
  // The view's own axes, so "up" on the stick rolls away from the camera.
  const Camera* view = Camera::main();
  const Vector3 local{torqueX, 0, torqueZ};
  torque_ = view != nullptr ? view->transform()->TransformDirection(local) : local;
  body->AddTorque(torque_ * moveSpeed);

  // Reads the button as held, so keeping it down jumps again once a ground contact sets canJump_.
  if (canJump_ && Input::GetButton("Jump")) {
    canJump_ = false;
    body->AddForce(jumpVector * jumpForce, ForceMode::Impulse);
  }
  FaceMotion(*body, Time::DeltaTime());
}

void RollControl::FaceMotion(Rigidbody& body, float dt) {
  Transform* h = head.get();
  const Vector3 velocity = body.Velocity();
  const float speed = velocity.Magnitude();
  // At rest or after a jump the head keeps its last heading.
  if (h == nullptr || speed <= 0 || !canJump_) return;
  lookX = velocity.x;
  lookZ = velocity.z;
  // The head dips only at speed: 9 gives floor(4.5) = 4 and a level look, 10 gives 5 and a look
  // direction with y = -5.
  const float e = std::floor(speed * 0.5f);
  lookDown = -e;
  if (e > 4) {
    headAngle = Vector3::Slerp(headAngle, {lookX, lookDown, lookZ}, kHeadDipRate * dt);
  } else {
    headAngle = {lookX, 0, lookZ};
  }
  // Motion straight up or down leaves no level direction, and LookRotation needs a non-zero
  // vector.
  if (headAngle.Magnitude() <= kZeroDirection) headAngle = {0, 0, 1};
  h->SetRotation(
      Quaternion::Slerp(h->Rotation(), Quaternion::LookRotation(headAngle), headSpeed * dt));
}

void RollControl::OnCollisionEnter(Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(kGroundTag)) {
    canJump_ = true;
  }
}

}  // namespace iron
