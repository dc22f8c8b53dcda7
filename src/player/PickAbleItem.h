// A coin, gem, cash or health pickup lying in the level (its tag says which): the first
// collector on one of `_Mask`'s layers to touch its trigger is credited through the gameplay
// controller, and the pickup goes.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class PickAbleItem : public Script {
 public:
  int _Mask = 1 << 10;  // the layers that collect it: the player's

  void OnTriggerEnter(Collider& other) override;

  bool Taken() const { return taken_; }

 private:
  bool taken_ = false;
};

}  // namespace iron
