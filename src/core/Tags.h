// The tag names the game's components look objects up by; scenes tag their objects with these.
#pragma once

#include <string_view>

namespace iron {

struct Tags {
  static constexpr std::string_view playerTag = "Player";
  static constexpr std::string_view enemyTag = "Enemy";
  static constexpr std::string_view npcTag = "Npc";
};

}  // namespace iron
