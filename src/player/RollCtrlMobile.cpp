/*
 * Each physics step reads the stick and fire button, runs the rolling sound, applies torque,
 * handles the jump and checks the ground for the trail. The special attack runs on two game times
 * instead: SpecialEffect sets them, Update acts when each falls due, and -1 means nothing is
 * pending. OnDisable ends both early through the same two methods Update uses, so the attack
 * sphere and the button have one way back to rest.
 */
#include "player/RollCtrlMobile.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/packages/ShotQuery.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Debug.h"
#include "player/JoystickFire.h"
#include "player/JoystickMove.h"

namespace iron {

namespace {
constexpr const char* kGroundTag = "Ground";
constexpr float kRayLift = 0.15f;
}  // namespace

// Subtracting the dead zone makes the output grow from 0 at its edge instead of jumping: with a
// zone of 10, 10 gives 0, 11 gives 1 and -25 gives -15.
float RollCtrlMobile::PastDeadZone(float value, float deadZone) {
  if (std::fabs(value) <= deadZone) return 0;
  return value > 0 ? value - deadZone : value + deadZone;
}

void RollCtrlMobile::Start() {
  rb = GetComponent<Rigidbody>();
  if (Rigidbody* body = rb.get()) body->SetMaxAngularVelocity(normalMaxVelocity);
  canJump_ = true;
  // All trails go off first, so at most the chosen one shows, whatever the scene had active.
  for (const Ref<TrailRenderer>& t : Trail) {
    if (TrailRenderer* each = t.get()) each->gameObject()->SetActive(false);
  }
  const int chosen = GameManager::Instance().CurrentPlayer;
  // Covers a negative index, one past the end and an empty slot. trail_ then stays empty, which
  // CheckGround allows for.
  if (chosen < 0 || chosen >= static_cast<int>(Trail.size()) || !Trail[static_cast<std::size_t>(chosen)]) {
    Debug::LogWarning("RollCtrlMobile on " + gameObject()->name + ": no trail for character " +
                      std::to_string(chosen) + ", the ball rolls without one");
    return;
  }
  trail_ = Trail[static_cast<std::size_t>(chosen)];
  trail_->gameObject()->SetActive(true);
}

void RollCtrlMobile::Update() {
  if (Transform* h = head.get()) h->SetPosition(transform()->Position());
  const double now = Time::TimeAsDouble();
  // The test for >= 0 skips the idle value -1, which would otherwise count as long overdue. The
  // slack lets a time that is due within a rounding error count in this frame.
  if (attackEndsAt_ >= 0 && now + Time::kDueSlack >= attackEndsAt_) EndAttack();
  if (buttonBackAt_ >= 0 && now + Time::kDueSlack >= buttonBackAt_) ShowButton();
}

void RollCtrlMobile::FixedUpdate() {
  Rigidbody* body = rb.get();
  if (body == nullptr) return;
  const auto* stick = JoyPad::Input::JoystickMove::instance.get();
  const auto* fire = JoyPad::Input::JoystickFire::instance.get();
  if ((stick == nullptr || fire == nullptr) && !warnedSticks_) {
    Debug::LogWarning("RollCtrlMobile on " + gameObject()->name +
                      ": the on-screen stick or fire button is missing; they read as untouched");
    warnedSticks_ = true;
  }
  // A missing stick reads as centred, so the ground check and the rest of the step still run.
  const float h = stick != nullptr ? stick->H() : 0;
  const float v = stick != nullptr ? stick->V() : 0;
  if (AudioSource* rolling = Source.get()) {
    // Goes by the raw stick, before the dead zones. The isPlaying tests keep Play and Stop to the
    // changes, so the loop isn't restarted in every step.
    if (h == 0 && v == 0) {
      if (rolling->isPlaying()) rolling->Stop();
    } else if (!rolling->isPlaying()) {
      rolling->Play();
    }
  }
  Roll(*body, h, v);
  // Clearing canJump_ at once limits a held fire button to one impulse until the next ground
  // contact.
  if (canJump_ && fire != nullptr && fire->Fire()) {
    canJump_ = false;
    body->AddForce(jumpVector * jumpForce, ForceMode::Impulse);
  }
  CheckGround();
}

void RollCtrlMobile::Roll(Rigidbody& body, float h, float v) {
  // With the default zone of 10, h = 25 gives -15 here, and v = 8 gives a torqueX of 0. The sign
  // is turned because rolling right is a negative spin about z.
  torqueZ = PastDeadZone(-h, deadZoneH);
  torqueX = PastDeadZone(v, deadZoneV);
  const Vector3 local{torqueX, 0, torqueZ};
  const Camera* view = Camera::main();
  // Without a main camera the stick works along the world's axes.
  torque_ = view != nullptr ? view->transform()->TransformDirection(local) : local;
  if (torque_ != Vector3::zero()) body.AddTorque(torque_ * moveSpeed);
}

// A ray from just above the centre straight down; triggers (pickups, markers) are not ground.
void RollCtrlMobile::CheckGround() {
  RaycastHit hit;
  // With the default distance of 1 and the lift of 0.15, the ray reaches 0.85 below the centre.
  IsGrounded = ShotQuery::Sweep(transform()->Position() + Vector3(0, kRayLift, 0), Vector3::down(),
                                m_GroundCheckDistance, 0, Physics::AllLayers, transform(), nullptr, hit);
  // Stops only new trail from being laid in the air; the trail object itself stays active.
  if (TrailRenderer* t = trail_.get()) t->emitting = IsGrounded;
}

// Jumping is restored by contact with an object tagged as ground, not by IsGrounded, which only
// the trail uses here.
void RollCtrlMobile::OnCollisionEnter(Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(kGroundTag)) return;
  canJump_ = true;
  if (AudioSource* once = EmptySource.get(); once != nullptr && BallJump) once->PlayOneShot(BallJump);
}

// Starts the attack and both its timers from one reading of the clock: at game time 20 with the
// default waits, the sphere goes off at 21 and the button returns at 23. A further call before
// then moves both times on.
void RollCtrlMobile::SpecialEffect() {
  const double now = Time::TimeAsDouble();
  if (SphereCollider* sphere = Collider.get()) sphere->SetEnabled(true);
  if (GameObject* look = attackEffect.get()) look->SetActive(true);
  if (GameObject* button = AttackButton.get()) button->SetActive(false);
  if (AudioSource* once = EmptySource.get(); once != nullptr && SpecialAttackSound) {
    once->PlayOneShot(SpecialAttackSound);
  }
  attackEndsAt_ = now + WaitToDisable;
  buttonBackAt_ = now + waitforbuttonforactivate;
}

// Asks the sphere itself rather than the timer, so the answer is what can actually hit; without a
// sphere it is false.
bool RollCtrlMobile::Attacking() const {
  const SphereCollider* sphere = Collider.get();
  return sphere != nullptr && sphere->Enabled();
}

// Clears the time first, so Update doesn't end the same attack again in the next frame. It may
// also be called with no attack running.
void RollCtrlMobile::EndAttack() {
  attackEndsAt_ = -1;
  if (SphereCollider* sphere = Collider.get()) sphere->SetEnabled(false);
  if (GameObject* look = attackEffect.get()) look->SetActive(false);
}

void RollCtrlMobile::ShowButton() {
  buttonBackAt_ = -1;
  if (GameObject* button = AttackButton.get()) button->SetActive(true);
}

// Hidden mid-attack (a form change), the ball keeps no live attack sphere and no lost button.
void RollCtrlMobile::OnDisable() {
  // Update can't be relied on to reach the pending times while the ball is hidden, so both are
  // settled now.
  EndAttack();
  ShowButton();
  if (AudioSource* rolling = Source.get(); rolling != nullptr && rolling->isPlaying()) rolling->Stop();
}

// Lists SpecialEffect so that it can be called by name.
const MethodTable& RollCtrlMobile::Methods() const {
  static const MethodTable table{{Method<&RollCtrlMobile::SpecialEffect>("SpecialEffect")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
