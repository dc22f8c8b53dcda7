/*
 * Appends attack parameters, states and transitions to a controller definition that must already
 * have a Grounded state. A kick or punch from Grounded opens a combo of up to three steps, while
 * the fire ball, move attack and super punch stand apart from it. Each attack state also returns
 * to Grounded once it has played through. The events named here tell the attack code when to act.
 */
#include "scenes/gameplay/RobotAttackStates.h"

#include <string>

namespace iron {

namespace {

using C = AnimatorController;
using Event = C::Event;

constexpr float kBlend = 0.08f;

// One combo step: marks itself taken, arms the hit boxes, shows the limb's splash, and at its
// end lets the combo start again.
C::State ComboStep(std::string name, float length, const char* mark, const char* limb) {
  // Event times are fractions of the length, not seconds. In the 0.45 s SmallKick the hit boxes
  // arm at 0.09 s and RestartAttack comes at about 0.44 s, just before the exit at 1.0.
  return {.name = std::move(name),
          .length = length,
          .loop = false,
          .events = {Event{0.05f, mark},
                     Event{0.2f, "ActiveColliders"},
                     Event{0.45f, "SplashEffect", std::string(limb)},
                     Event{0.9f, "DisableSplash"},
                     Event{0.97f, "RestartAttack"}}};
}

// Needs no condition: the state is left when it has played to its end.
C::Transition Back(std::string from) {
  return {.from = std::move(from), .to = "Grounded", .exitTime = 1.0f, .duration = kBlend};
}

// With no exit time set, the change is taken as soon as the condition holds, so the next combo
// step can cut the current one short.
C::Transition On(std::string from, std::string to, C::Condition condition) {
  return {.from = std::move(from), .to = std::move(to), .conditions = {std::move(condition)},
          .duration = kBlend};
}

}  // namespace

void RobotAttackStates::AddTo(AnimatorController::Definition& robot) {
  using P = C::Parameter;
  // A trigger is used up by the transition it fires, while a bool holds until code clears it.
  // FireBallAttack has to be a bool because its being false also drives a transition.
  for (P p : {P::Bool("SmallKick"), P::Bool("Punch"), P::Bool("FireBallAttack"),
              P::Trigger("MediumKick"), P::Trigger("BigKick"), P::Trigger("MediumPunch"),
              P::Trigger("BigPunch"), P::Trigger("SuperPunch"), P::Trigger("MoveAttack")}) {
    robot.parameters.push_back(std::move(p));
  }
  for (C::State s : {ComboStep("SmallKick", 0.45f, "Press1Time", "RightLeg"),
                     ComboStep("Punch", 0.4f, "Press1Time", "RightHand"),
                     ComboStep("MediumKick", 0.5f, "Press2Time", "LeftLeg"),
                     ComboStep("MediumPunch", 0.45f, "Press2Time", "LeftHand"),
                     ComboStep("BigKick", 0.65f, "Press3Time", "RightLeg"),
                     ComboStep("BigPunch", 0.6f, "Press3Time", "RightHand")}) {
    robot.states.push_back(std::move(s));
  }
  robot.states.push_back({.name = "FireBall", .length = 1.0f, .loop = false,
                          .events = {Event{0.55f, "ThrowBall"}}});
  robot.states.push_back({.name = "MoveAttack", .length = 1.1f, .loop = false,
                          .events = {Event{0.8f, "ExplosionEffectNearestObjects"}}});
  robot.states.push_back({.name = "SuperPunch", .length = 0.9f, .loop = false,
                          .events = {Event{0.5f, "ActivateEffect"}}});

  auto& t = robot.transitions;
  t.push_back(On("Grounded", "SmallKick", C::Condition::If("SmallKick")));
  t.push_back(On("Grounded", "Punch", C::Condition::If("Punch")));
  // Both openers lead to both second steps, so SmallKick, MediumPunch, BigKick is as valid a combo
  // as three kicks.
  for (const char* first : {"SmallKick", "Punch"}) {
    t.push_back(On(first, "MediumKick", C::Condition::If("MediumKick")));
    t.push_back(On(first, "MediumPunch", C::Condition::If("MediumPunch")));
  }
  for (const char* second : {"MediumKick", "MediumPunch"}) {
    t.push_back(On(second, "BigKick", C::Condition::If("BigKick")));
    t.push_back(On(second, "BigPunch", C::Condition::If("BigPunch")));
  }
  t.push_back(On("Grounded", "FireBall", C::Condition::If("FireBallAttack")));
  // A second press of the fire-ball button cancels the throw before it happens.
  t.push_back(On("FireBall", "Grounded", C::Condition::IfNot("FireBallAttack")));
  t.push_back(On("Grounded", "MoveAttack", C::Condition::If("MoveAttack")));
  t.push_back(On("Grounded", "SuperPunch", C::Condition::If("SuperPunch")));
  // Each attack state needs its name in this list: none of them loops, and one left out would have
  // no unconditional way back to Grounded.
  for (const char* state : {"SmallKick", "Punch", "MediumKick", "MediumPunch", "BigKick", "BigPunch",
                            "FireBall", "MoveAttack", "SuperPunch"}) {
    t.push_back(Back(state));
  }
}

}  // namespace iron
