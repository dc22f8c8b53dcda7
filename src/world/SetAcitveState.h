// SetAcitveState: switches its object off a set time after it first runs (a message on the
// screen, a flash); scenes may also switch it off at once from a button or an event.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class SetAcitveState : public Script {
 public:
  float time = 1;  // seconds of game time

  void Start() override;
  void OffGameObj();
  void SetActiveFalse();

  const MethodTable& Methods() const override;
};

}  // namespace iron
