// Animator state names shared by the characters' controllers and the scripts that play them.
#pragma once

#include <string_view>

namespace iron {

struct Strings {
  static constexpr std::string_view ildeAnim = "Idle";
  static constexpr std::string_view walkAnim = "Walk";
  static constexpr std::string_view runAnim = "Run";
  static constexpr std::string_view attackAnim = "Attack";
  static constexpr std::string_view lookAroundAnim = "LookAround";
  static constexpr std::string_view getHitAnim = "GetHit";
  static constexpr std::string_view deathAnim = "Death";
};

}  // namespace iron
