// ConstantForce: pushes its object's rigid body by the same force and torque on every fixed
// step (world-space and body-relative), for things that drift, rise or spin on their own.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class ConstantForce final : public Script {
 public:
  Vector3 force;
  Vector3 relativeForce;
  Vector3 torque;
  Vector3 relativeTorque;

  void FixedUpdate() override;

 private:
  // Each problem is logged once, not on every step.
  bool warnedNoBody_ = false;
  bool warnedValue_ = false;
};

}  // namespace iron
