/*
 * Plays a particle blast when the character lands, and runs the super punch, a leap that ends in
 * such a landing. Both meet in NovaBlast: a jump or punch puts its effect there, and the next
 * landing seen by Update plays it, then restores the one Start saved in tempParticle. The
 * explosion around the character is a separate entry, also callable by name.
 */
#include "player/NovaEffect.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchInput.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "player/AreaBlast.h"

namespace iron {

namespace {

void Play(const Ref<ParticleSystem>& effect) {
  ParticleSystem* particles = effect.get();
  if (particles == nullptr) return;
  particles->gameObject()->SetActive(true);
  particles->Play();
}

}  // namespace

void NovaEffect::Start() {
  tempParticle = NovaBlast;
  _character = GetComponent<ThirdPersonCharacter>();
}

// A change of form in mid-leap must not leave the button dead for good.
void NovaEffect::OnDisable() {
  if (Button* button = superPunchButton.get()) button->interactable = true;
}

void NovaEffect::Update() {
  ThirdPersonCharacter* character = _character.get();
  if (character == nullptr) return;
  if (!character->IsGrounded()) {
    // Cleared in the air and set on landing, so the branch below runs on the first grounded frame
    // and not on every one after it.
    canBlast = false;
  } else if (!canBlast) {
    Play(NovaBlast);
    NovaBlast = tempParticle;
    canBlast = true;
    // Ends the super punch's own jump power, which otherwise would carry over into ordinary jumps.
    character->JumpPower = landingJumpPower;
  }
  // Read after the landing check, so a jump pressed on the landing frame sets the effect for the
  // next landing instead of replacing this one.
  if (TouchInput::GetButtonDown("Jump")) JumpClick();
}

void NovaEffect::JumpClick() { NovaBlast = jumpParticle; }

void NovaEffect::SuperPunchClick() {
  if (Button* button = superPunchButton.get()) {
    button->interactable = false;
    StartCoroutine(ButtonCooldown());
  }
  Animator* animator = GetComponent<Animator>();
  ThirdPersonCharacter* character = _character.get();
  if (animator == nullptr || character == nullptr) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  if (!state.IsName("Grounded") || state.IsName("MoveAttack")) return;
  // Must precede the call below, whose second argument asks for the jump that uses this power.
  character->JumpPower = superPunchJumpPower;
  character->HandleGroundedMovement(false, true);
  animator->SetTrigger("MoveAttack");
  NovaBlast = superPunch;
}

Coroutine NovaEffect::ButtonCooldown() {
  co_await WaitForSeconds{kSuperPunchCooldown};
  if (Button* button = superPunchButton.get()) button->interactable = true;
}

void NovaEffect::ExplosionEffectNearestObjects() {
  for (Ref<GameObject>& car : AreaBlast::Explode(transform()->Position(), radius, power)) {
    StartCoroutine(SwitchOffLater(std::move(car)));
  }
  const ParticleSystem* ground = earthParticle.get();
  if (ground == nullptr) return;
  const Transform* at = ground->transform();
  if (auto* copy = Instantiate(ground, at->Position(), at->Rotation())) {
    copy->gameObject()->SetActive(true);
    copy->Play();
  }
}

// Holds its own reference, since the list it came from is gone before the wait ends; the car may
// be destroyed meanwhile, hence the null check.
Coroutine NovaEffect::SwitchOffLater(Ref<GameObject> car) {
  co_await WaitForSeconds{kTrafficSwitchOff};
  if (GameObject* go = car.get()) go->SetActive(false);
}

const MethodTable& NovaEffect::Methods() const {
  static const MethodTable table{
      {Method<&NovaEffect::SuperPunchClick>("SuperPunchClick"),
       Method<&NovaEffect::JumpClick>("JumpClick"),
       Method<&NovaEffect::ExplosionEffectNearestObjects>("ExplosionEffectNearestObjects")},
      &Script::Methods()};
  return table;
}

}  // namespace iron
