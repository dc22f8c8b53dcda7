// A stand-in for anything that takes damage: it counts the "RecieveDamage" messages it gets
// and adds up their amounts, so a test can tell how often and how hard something was hit.
#pragma once

#include "platform/core/MethodTable.h"
#include "platform/core/Script.h"

namespace iron::testing {

class DamageCounter : public Script {
 public:
  int hits = 0;
  float taken = 0;
  void RecieveDamage(float amount) {
    ++hits;
    taken += amount;
  }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&DamageCounter::RecieveDamage>("RecieveDamage")},
                                   &Script::Methods()};
    return table;
  }
};

}  // namespace iron::testing
