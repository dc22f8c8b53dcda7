// AS_rotation: turns its object by a fixed step every frame about its own axes (propellers,
// rotors, a spinning pickup).
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class AS_rotation : public Script {
 public:
  Vector3 Speed;  // Euler degrees per frame

  void Update() override;
};

}  // namespace iron
