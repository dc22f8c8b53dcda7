/*
 * Runs the combo as a press counter with three step flags: a press picks its step by the counter,
 * clip events set the flags, and RestartAttack clears both for the next combo. The fire ball runs
 * beside it: FireBallAttack raises an animator bool and shows the ball in the hand, and ThrowBall
 * spawns the flying one and takes both back. ReleaseEverything returns the two attacks to rest, on
 * Start and again on OnDisable.
 */
#include "player/RobotAttacks.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"

namespace iron {

namespace {

// Switches an effect object on or off; an empty slot is skipped, so each effect is optional.
// Switching on also calls Play, which covers particles that don't start by themselves when their
// object wakes.
void Show(const Ref<GameObject>& effect, bool shown) {
  GameObject* go = effect.get();
  if (go == nullptr) return;
  go->SetActive(shown);
  if (!shown) return;
  if (auto* particles = go->GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace

// Hit boxes and effects left active in the scene are switched off here before the first attack.
void RobotAttacks::Start() { ReleaseEverything(); }

void RobotAttacks::OnDisable() { ReleaseEverything(); }

// Back to rest: no step taken, hit boxes and effects off, the fire-ball button usable.
void RobotAttacks::ReleaseEverything() {
  RestartAttack();
  SetHitBoxes(false);
  DisableSplash();
  Show(FireBallInHand, false);
  // Done directly rather than left to FireBallCooldown, so the button is usable whether or not
  // that wait gets to finish.
  if (Button* button = FireBallButton.get()) button->interactable = true;
  if (Animator* a = anim.get()) a->SetBool("FireBallAttack", false);
}

void RobotAttacks::Kickit() { Combo({"SmallKick", "MediumKick", "BigKick"}); }

void RobotAttacks::Punchit() { Combo({"Punch", "MediumPunch", "BigPunch"}); }

// Kicks and punches share the counter, so a combo can mix them: Kickit, Punchit, Kickit sets
// SmallKick, then triggers MediumPunch, then BigKick.
void RobotAttacks::Combo(const Step& step) {
  Animator* a = anim.get();
  if (a == nullptr) {
    Debug::LogWarning("RobotAttacks on \"" + gameObject()->name + "\" has no animator: no attack");
    return;
  }
  // Counted even when no step follows: from the fourth press on, c is 3 or more and nothing
  // happens until RestartAttack sets the counter back to 0.
  const int c = counter++;
  if (c == 0 && !PressOneTime) {
    PressOneTime = true;
    a->SetBool(step.first, true);
  } else if (c == 1 && !PressTwoTime) {
    PressTwoTime = true;
    a->SetTrigger(step.second);
  } else if (c == 2 && !PressThreeTime) {
    PressThreeTime = true;
    a->SetTrigger(step.third);
  }
}

// Lowers both first-step bools, since the combo may have opened with either a kick or a punch.
void RobotAttacks::Press1Time() {
  PressOneTime = true;
  if (Animator* a = anim.get()) {
    a->SetBool("SmallKick", false);
    a->SetBool("Punch", false);
  }
}

// Marks the medium step as taken: a press that finds the counter at 1 after this is counted but
// triggers nothing.
void RobotAttacks::Press2Time() {
  PressTwoTime = true;
  if (Animator* a = anim.get()) {
    a->SetBool("SmallKick", false);
    a->SetBool("Punch", false);
  }
}

void RobotAttacks::Press3Time() { PressThreeTime = true; }

void RobotAttacks::RestartAttack() {
  counter = 0;
  PressOneTime = PressTwoTime = PressThreeTime = false;
}

void RobotAttacks::SetHitBoxes(bool active) {
  for (const Ref<GameObject>& box : collider) {
    if (GameObject* go = box.get()) go->SetActive(active);
  }
}

void RobotAttacks::ActiveColliders() {
  SetHitBoxes(true);
  StartCoroutine(HitBoxesFor(kHitBoxTime));
}

// Runs beside the clip, so the boxes go off after the given time without needing another clip
// event.
Coroutine RobotAttacks::HitBoxesFor(float seconds) {
  co_await WaitForSeconds{seconds};
  SetHitBoxes(false);
}

// The clip's event passes the limb as text; a name other than these four shows nothing.
void RobotAttacks::SplashEffect(std::string name) {
  if (name == "LeftHand") Show(splashParticleLHand, true);
  else if (name == "RightHand") Show(splashParticleRHand, true);
  else if (name == "LeftLeg") Show(splashParticleLLeg, true);
  else if (name == "RightLeg") Show(splashParticleRLeg, true);
}

void RobotAttacks::DisableSplash() {
  for (const Ref<GameObject>* splash :
       {&splashParticleLLeg, &splashParticleRLeg, &splashParticleLHand, &splashParticleRHand}) {
    Show(*splash, false);
  }
}

// The button's own flag is the only record of the cooldown, so without a button there is none and
// the answer is true.
bool RobotAttacks::FireBallReady() const {
  const Button* button = FireBallButton.get();
  return button == nullptr || button->interactable;
}

void RobotAttacks::FireBallAttack() {
  // The cooldown starts with the press, not with the throw, and before the animator is looked at.
  if (Button* button = FireBallButton.get()) {
    button->interactable = false;
    StartCoroutine(FireBallCooldown());
  }
  Animator* a = anim.get();
  if (a == nullptr) return;
  // The bool stays up from the press until ThrowBall, so finding it set means a ball is still
  // being wound up; this call then lowers it instead of starting another.
  if (a->GetBool("FireBallAttack")) {
    a->SetBool("FireBallAttack", false);
    return;
  }
  a->SetBool("FireBallAttack", true);
  Show(FireBallInHand, true);
}

Coroutine RobotAttacks::FireBallCooldown() {
  co_await WaitForSeconds{kFireBallCooldown};
  if (Button* button = FireBallButton.get()) button->interactable = true;
}

void RobotAttacks::ThrowBall() {
  const GameObject* ball = FireBall.get();
  const Transform* from = spawnPoint.get();
  if (ball == nullptr || from == nullptr) {
    Debug::LogWarning("RobotAttacks on \"" + gameObject()->name +
                      "\" has no fire ball or spawn point to throw from");
  } else {
    Instantiate(ball, from->Position(), from->Rotation());
  }
  // Runs even when nothing could be thrown; otherwise the hand effect and the animator's bool
  // would stay on after the clip.
  Show(FireBallInHand, false);
  if (Animator* a = anim.get()) a->SetBool("FireBallAttack", false);
}

// Clip events and other calls by name depend on these strings, so renaming a method means keeping
// its entry or changing the callers too.
const MethodTable& RobotAttacks::Methods() const {
  static const MethodTable table{{Method<&RobotAttacks::Kickit>("Kickit"),
                                  Method<&RobotAttacks::Punchit>("Punchit"),
                                  Method<&RobotAttacks::FireBallAttack>("FireBallAttack"),
                                  Method<&RobotAttacks::Press1Time>("Press1Time"),
                                  Method<&RobotAttacks::Press2Time>("Press2Time"),
                                  Method<&RobotAttacks::Press3Time>("Press3Time"),
                                  Method<&RobotAttacks::RestartAttack>("RestartAttack"),
                                  Method<&RobotAttacks::ActiveColliders>("ActiveColliders"),
                                  Method<&RobotAttacks::SplashEffect>("SplashEffect"),
                                  Method<&RobotAttacks::DisableSplash>("DisableSplash"),
                                  Method<&RobotAttacks::ThrowBall>("ThrowBall")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
