// How much one hand reaches for its target on the aim-and-shoot gun, and where that is.
#pragma once

#include "platform/core/Ref.h"

namespace iron {

class Transform;

struct IK {
  float PositionWeight = 0;
  float RotationWeight = 0;
  Ref<Transform> Target;
};

}  // namespace iron
