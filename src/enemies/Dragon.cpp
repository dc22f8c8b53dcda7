/*
 * Splits each attack in two: a key press or a call by name sets an animator trigger, and the
 * effects come later, when FireThrow, FireThrowOff or ThrowFireBall is called by the playing clip.
 * Attacking() guards both triggers by reading the animator's state. Methods() lists the five calls
 * that can be reached by name, so renaming one means changing its string there and whatever calls
 * it.
 */
#include "enemies/Dragon.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void Dragon::Start() { SetShown(particle, false); }

void Dragon::Update() {
  if (TouchInput::GetKeyDown(KeyCode::F)) FlameAttack();
  if (TouchInput::GetKeyDown(KeyCode::E)) FireBall();
}

// True without an animator, so no attack can start when the state is unknown. The names are
// compared with layer 0, so a renamed state in the animator needs the same change in the header
// constants.
bool Dragon::Attacking() const {
  const Animator* animator = anim.get();
  if (animator == nullptr) return true;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  return state.IsName(kFlameState) || state.IsName(kFireBallState);
}

// The null check comes before Attacking(), which would otherwise report a missing animator as busy
// and hide the warning.
void Dragon::FlameAttack() {
  if (anim == nullptr) return WarnOnce("anim");
  if (!Attacking()) anim->SetTrigger("FlyFlame");
}

void Dragon::FireBall() {
  if (anim == nullptr) return WarnOnce("anim");
  if (!Attacking()) anim->SetTrigger("FireBall");
}

// A kinematic body ignores gravity and forces, which keeps the dragon in place until FireThrowOff
// hands it back to physics.
void Dragon::SetKinematic(bool kinematic) {
  GameObject* body = _Dragon.get();
  Rigidbody* rb = body != nullptr ? body->GetComponent<Rigidbody>() : nullptr;
  if (rb == nullptr) return WarnOnce("_Dragon with a Rigidbody");
  rb->SetIsKinematic(kinematic);
}

// The flame object is switched on before its system is played, since Start and FireThrowOff leave
// it inactive.
void Dragon::FireThrow() {
  SetKinematic(true);
  SetShown(touch_TrackPad, false);
  SetShown(particle, true);
  if (GameObject* flame = particle.get()) {
    if (auto* system = flame->GetComponent<ParticleSystem>()) system->Play();
  }
}

void Dragon::FireThrowOff() {
  SetKinematic(false);
  SetShown(touch_TrackPad, true);
  SetShown(particle, false);
}

// The ball appears at this object's own position; the spawn point lends only its rotation.
void Dragon::ThrowFireBall() {
  const GameObject* ball = fireBall.get();
  const GameObject* spawn = fireBallSpawn.get();
  if (ball == nullptr || spawn == nullptr) return WarnOnce(ball == nullptr ? "fireBall" : "fireBallSpawn");
  Instantiate(ball, transform()->Position(), spawn->transform()->Rotation());
}

// One flag covers every reference: after a warning about "anim", a missing "fireBall" is skipped
// silently.
void Dragon::WarnOnce(const char* what) {
  if (warned_) return;
  warned_ = true;
  Debug::LogWarning("Dragon on '" + gameObject()->name + "' has no " + what + " in the inspector !");
}

const MethodTable& Dragon::Methods() const {
  static const MethodTable table{{Method<&Dragon::FlameAttack>("FlameAttack"),
                                  Method<&Dragon::FireBall>("FireBall"),
                                  Method<&Dragon::FireThrow>("FireThrow"),
                                  Method<&Dragon::FireThrowOff>("FireThrowOff"),
                                  Method<&Dragon::ThrowFireBall>("ThrowFireBall")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
