/*
 * Builds two animator controllers, each created on the first call and shared as a const object by
 * later callers. The robot's definition starts with its locomotion states and passes through
 * WithAttacks before creation, so the attack states and their parameters are in place when the
 * controller is built. The transformation controller has two one-shot states, entered from idle by
 * bools.
 */
#include "scenes/gameplay/PlayerAnimators.h"

#include "platform/animation/AnimatorController.h"
#include "scenes/gameplay/RobotAttackStates.h"

namespace iron {

namespace {
using C = AnimatorController;

// Takes the definition by value, so AddTo can append to this copy before the controller is made
// from it.
C::Definition WithAttacks(C::Definition robot) {
  RobotAttackStates::AddTo(robot);
  return robot;
}
}  // namespace

std::shared_ptr<const AnimatorController> PlayerAnimators::Robot() {
  // OnGround starts true, so the robot does not fall into Airborne before its footing is first
  // reported. Event times are fractions of the state's length: with a 0.8 s stride, StepLeft comes
  // 0.4 s after StepRight.
  static const auto controller = C::Create(WithAttacks({
      .name = "Robot",
      .parameters = {C::Parameter::Float("Forward"), C::Parameter::Float("Turn"),
                     C::Parameter::Float("Jump"), C::Parameter::Bool("OnGround", true),
                     C::Parameter::Bool("Crouch"), C::Parameter::Float("StrafeForward"),
                     C::Parameter::Float("StrafeTurn"), C::Parameter::Bool("Aim"),
                     C::Parameter::Bool("Shoot")},
      .states = {{.name = "Grounded",
                  .length = kStepCycle,
                  .events = {{.time = 0.0f, .function = "StepRight"},
                             {.time = 0.5f, .function = "StepLeft"}}},
                 {.name = "Airborne", .length = 0.6f}},
      .transitions = {{.from = "Grounded", .to = "Airborne",
                       .conditions = {C::Condition::IfNot("OnGround")}, .duration = 0.1f},
                      {.from = "Airborne", .to = "Grounded",
                       .conditions = {C::Condition::If("OnGround")}, .duration = 0.1f}},
      .defaultState = "Grounded",
      // Aiming ("Aim") is no state of its own: the hands hold the rifle (the IK pass) over what
      // the body does, so the robot stays "Grounded" and its attacks start in the aim view as
      // anywhere else.
      .ikPass = true,
  }));
  return controller;
}

std::shared_ptr<const AnimatorController> PlayerAnimators::Transform() {
  // No transition leaves Forward or Backwards, so a finished change stays in its state instead of
  // returning to Idle.
  static const auto controller = C::Create({
      .name = "Transform",
      .parameters = {C::Parameter::Bool("Forward"), C::Parameter::Bool("Backwards")},
      .states = {{.name = "Idle"},
                 {.name = "Forward", .length = kTransformLength, .loop = false},
                 {.name = "Backwards", .length = kTransformLength, .loop = false}},
      .transitions = {{.from = "Idle", .to = "Forward", .conditions = {C::Condition::If("Forward")}},
                      {.from = "Idle", .to = "Backwards",
                       .conditions = {C::Condition::If("Backwards")}}},
      .defaultState = "Idle",
  });
  return controller;
}

}  // namespace iron
