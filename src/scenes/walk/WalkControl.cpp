/*
 * Turns the player's input into movement and blows on the character held by the same object.
 * Update catches button presses and starts strikes, while FixedUpdate feeds the stick to the
 * character on the physics step; a jump press crosses from one to the other through jump_. A
 * strike sets animator parameters and starts a coroutine that looks for targets a moment later.
 * Attacking reads the animator's state back, and that holds off both new blows and walking.
 */
#include "scenes/walk/WalkControl.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "scenes/GameLayers.h"
#include "scenes/kit/ModelPoser.h"
#include "scenes/kit/SoundKit.h"
#include "scenes/walk/Sentry.h"

namespace iron {

namespace {
}  // namespace

void WalkControl::Start() {
  character_ = gameObject()->GetComponent<ThirdPersonCharacter>();
  animator_ = gameObject()->GetComponent<Animator>();
  voice_ = gameObject()->GetComponent<AudioSource>();
}

bool WalkControl::Attacking() const {
  const Animator* animator = animator_.get();
  if (animator == nullptr) return false;
  const AnimatorPose pose = animator->Pose();
  const ModelPoser::Motion m = ModelPoser::MotionOf(pose.state.text());
  // The range test needs ModelPoser::Motion to list the kicks and punches in one unbroken run from
  // Kick1 to Punch3; a motion inserted between them would count as an attack.
  return m >= ModelPoser::Motion::Kick1 && m <= ModelPoser::Motion::Punch3;
}

void WalkControl::Strike(bool kick) {
  Animator* animator = animator_.get();
  const ThirdPersonCharacter* character = character_.get();
  if (animator == nullptr || character == nullptr || !character->IsGrounded() || Attacking()) {
    return;
  }
  int& count = kick ? kicks_ : punches_;
  // Cycles 1, 2, 3, 1: the initial 0 gives 0 % 3 + 1 = 1, and 3 gives 3 % 3 + 1 = 1 again. Kicks
  // and punches keep separate counts.
  count = count % 3 + 1;
  animator->SetInteger(kick ? Name("KickNumber") : Name("PunchNumber"), count);
  animator->SetTrigger(kick ? Name("Kick") : Name("Punch"));
  if (AudioSource* voice = voice_.get()) voice->PlayOneShot(SoundKit::Get().footstep, 0.6f);
  StartCoroutine(Land(kick ? 0.3f : 0.2f));
}

Coroutine WalkControl::Land(float after) {
  co_await WaitForSeconds{after};
  // Measured from where the robot stands after the wait, not at the press. The ball's centre is
  // 1.1 ahead and 1 up, so with radius 0.9 it covers 0.2 to 2.0 ahead at that height.
  const Vector3 reach = transform()->Position() + transform()->Forward() * 1.1f + Vector3::up();
  for (Collider* c :
       Physics::OverlapSphere(reach, 0.9f, GameLayers::Mask(GameLayers::kEnemy),
                              QueryTriggerInteraction::Ignore)) {
    if (auto* sentry = c->gameObject()->GetComponentInParent<Sentry>()) sentry->TakeHit();
  }
}

void WalkControl::Update() {
  // Held in a flag because a frame can pass without a physics step, and the press would then be
  // lost.
  if (TouchInput::GetButtonDown("Jump")) jump_ = true;
  if (TouchInput::GetKeyDown(KeyCode::F)) Strike(true);
  if (TouchInput::GetKeyDown(KeyCode::E)) Strike(false);
  const ThirdPersonCharacter* character = character_.get();
  if (character == nullptr) return;
  // The thump of landing and of taking off.
  if (character->IsGrounded() != wasGrounded_) {
    wasGrounded_ = character->IsGrounded();
    if (AudioSource* voice = voice_.get()) {
      voice->PlayOneShot(wasGrounded_ ? SoundKit::Get().footstep : SoundKit::Get().jump, 0.7f);
    }
  }
}

Vector3 WalkControl::StickMove() const {
  const float h = TouchInput::GetAxis("Joystick Move X");
  const float v = TouchInput::GetAxis("Joystick Move Y");
  const Transform* camera = view.get();
  Vector3 forward = camera != nullptr ? camera->Forward() : transform()->Forward();
  // Flattened so that a camera pitched down does not slow the walk or push it into the ground. A
  // camera looking straight down leaves no heading, and world forward stands in.
  forward.y = 0;
  forward = Vector3::Normalize(forward);
  if (forward.SqrMagnitude() < 0.5f) forward = Vector3::forward();
  const Vector3 right = Vector3::Cross(Vector3::up(), forward);
  return forward * v + right * h;
}

void WalkControl::FixedUpdate() {
  ThirdPersonCharacter* character = character_.get();
  if (character == nullptr) return;
  Vector3 move = character->SprintScaled(StickMove(), TouchInput::GetButton("Sprint"));
  // Only the walking is zeroed: crouch and a held jump press still reach Move during a blow.
  if (Attacking()) move = Vector3::zero();
  character->Move(move, TouchInput::GetKey(KeyCode::C), jump_);
  // Cleared after one step, so a single press is not passed on again when several physics steps
  // run in one frame.
  jump_ = false;
}

}  // namespace iron
