/*
 * Forwards the stride events of the walk clips to FootStep, but only while the character is really
 * moving. The events call StepRight and StepLeft by name, through the method table.
 */
#include "scenes/gameplay/FootStepGate.h"

#include "platform/core/GameObject.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "player/FootStep.h"

namespace iron {

// The comparison is strict and signed: exactly 0.15, or any backward amount, makes no sound.
bool FootStepGate::Walking() const {
  const auto* character = GetComponent<ThirdPersonCharacter>();
  return character != nullptr && character->IsGrounded() && character->ForwardAmount() > kWalking;
}

void FootStepGate::StepRight() {
  if (FootStep* steps = GetComponent<FootStep>(); steps != nullptr && Walking()) steps->RightFoot();
}

void FootStepGate::StepLeft() {
  if (FootStep* steps = GetComponent<FootStep>(); steps != nullptr && Walking()) steps->LeftFoot();
}

const MethodTable& FootStepGate::Methods() const {
  static const MethodTable table{{Method<&FootStepGate::StepRight>("StepRight"),
                                  Method<&FootStepGate::StepLeft>("StepLeft")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
