// A receiver of "RecieveDamage" that takes no harm, for objects that must absorb the message
// (a shield, a prop that is only pushed).
#pragma once

#include "platform/core/Script.h"

namespace iron {

class Health : public Script {
 public:
  void RecieveDamage(float Amount);

  const MethodTable& Methods() const override;
};

}  // namespace iron
