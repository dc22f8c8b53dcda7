// The robot's stride events: a footstep sounds only while the robot walks or runs on the
// ground, not while it stands in its grounded pose.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class FootStepGate : public Script {
 public:
  static constexpr float kWalking = 0.15f;  // the character's forward amount that counts

  void StepRight();
  void StepLeft();

  const MethodTable& Methods() const override;

 private:
  bool Walking() const;
};

}  // namespace iron
