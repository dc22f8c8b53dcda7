// AutoDestroy: removes its object a fixed time of game time after it appears, so effects,
// debris and dropped things clean up after themselves. A copy handed out by an object pool
// goes back to its pool instead, timed from each hand-out.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class AutoDestroy final : public Script {
 public:
  float delay = 5;

  void Start() override;
  // By name, from the object pool.
  void OnSpawned();

  const MethodTable& Methods() const override;

 private:
  float CheckedDelay() const;
};

}  // namespace iron
