// The states of a ground enemy's timed loop, in the order its scene data numbers them.
#pragma once

#include <cstdint>

namespace iron {

enum class State : std::int32_t {
  Idle = 0,
  Rampage = 1,
  Patrol = 2,
  Chase = 3,
  Attack = 4,
  MeleeAttack = 5,
  Dead = 6,
};

}  // namespace iron
