/*
 * Key P only sets the animator's trigger; the punch effect and the blast follow when the clip's
 * event calls ActivateEffect.
 */
#include "player/Robot.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/TouchInput.h"
#include "player/AreaBlast.h"

namespace iron {

void Robot::Update() {
  if (!TouchInput::GetKeyDown(KeyCode::P)) return;
  Animator* animator = anim.get();
  // Looks at the current state of layer 0 only; with no animator the key does nothing.
  if (animator == nullptr || animator->GetCurrentAnimatorStateInfo(0).IsName("FireBall")) return;
  animator->SetTrigger("SuperPunch");
}

void Robot::ActivateEffect() {
  if (const GameObject* effect = punchParticle.get()) {
    Instantiate(effect, transform()->Position(), transform()->Rotation());
  }
  // The method is named by string, so the text must stay equal to its entry in Methods().
  Invoke("ExplosionEffectNearestObjects", kBlastDelay);
}

// Reads the position when the delay is over, so the blast is centred where the robot is then, not
// where the punch effect appeared.
void Robot::ExplosionEffectNearestObjects() {
  AreaBlast::Explode(transform()->Position(), radius, power);
}

const MethodTable& Robot::Methods() const {
  static const MethodTable table{
      {Method<&Robot::ActivateEffect>("ActivateEffect"),
       Method<&Robot::ExplosionEffectNearestObjects>("ExplosionEffectNearestObjects"),
       Method<&Robot::ActivateAdditionalEffect>("ActivateAdditionalEffect"),
       Method<&Robot::ActivateCharacterEffect>("ActivateCharacterEffect"),
       Method<&Robot::ActivateCharacterEffect2>("ActivateCharacterEffect2")},
      &Script::Methods()};
  return table;
}

}  // namespace iron
