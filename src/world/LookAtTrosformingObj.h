// LookAtTrosformingObj: keeps its object facing a target, upright (a sign or a head that
// follows the player).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Transform;

class LookAtTrosformingObj : public Script {
 public:
  Ref<Transform> TargetPoint;

  void Update() override;
};

}  // namespace iron
