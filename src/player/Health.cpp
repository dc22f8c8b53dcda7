/*
 * Registers an empty handler under "RecieveDamage", so the message finds a receiver and changes
 * nothing.
 */
#include "player/Health.h"

namespace iron {

void Health::RecieveDamage(float /*Amount*/) {}

const MethodTable& Health::Methods() const {
  static const MethodTable table{{Method<&Health::RecieveDamage>("RecieveDamage")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
