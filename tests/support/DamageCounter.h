// A stand-in for anything that takes damage, as the player's health does: it counts the
// "RecieveDamage" messages it gets, adds up their amounts and keeps the last, so a test can
// tell how often and how hard something was hit.
#pragma once

#include "platform/core/MethodTable.h"
#include "platform/core/Script.h"

namespace iron::testing {

class DamageCounter : public Script {
 public:
  int hits = 0;
  float total = 0;
  float last = 0;
  void RecieveDamage(float amount) {
    ++hits;
    total += amount;
    last = amount;
  }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&DamageCounter::RecieveDamage>("RecieveDamage")},
                                   &Script::Methods()};
    return table;
  }
};

}  // namespace iron::testing
