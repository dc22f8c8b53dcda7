// The body part an enemy's attack hit box sits on, matched against the enemy's attack table.
#pragma once

#include <cstdint>

namespace iron {

enum class ColliderType : std::int32_t {
  RightHand = 0,
  LeftHand = 1,
  RightKick = 2,
  LeftKick = 3,
  Sword = 4,
  Base = 5,
};

}  // namespace iron
