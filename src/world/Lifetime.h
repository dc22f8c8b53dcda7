// Lifetime: removes its object a set time after it first runs (a spent effect, a wreck).
#pragma once

#include "platform/core/Script.h"

namespace iron {

class Lifetime : public Script {
 public:
  float Time = 0;  // seconds of game time

  void Start() override;
};

}  // namespace iron
