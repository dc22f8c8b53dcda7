// RandomPick: a uniformly random entry of a list the scene filled, drawn from the engine's
// generator (so a seeded run draws the same).
#pragma once

#include <vector>

#include "platform/services/Random.h"

namespace iron {

struct RandomPick {
  // The list must not be empty.
  template <class T>
  static const T& From(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace iron
