// The physics layers of the game's scenes: which bodies hit which, and what weapons, views and
// blasts look for.
#pragma once

namespace iron {

struct GameLayers {
  static constexpr int kIgnoreRaycast = 2;  // detection spheres and other helpers
  static constexpr int kGround = 8;
  static constexpr int kEnemy = 9;
  static constexpr int kPlayer = 10;
  static constexpr int kProps = 11;
  static constexpr int kTraffic = 12;
  static constexpr int kShips = 13;
  static constexpr int kProjectiles = 14;
  static constexpr int kBuildings = 15;

  static constexpr int Mask(int layer) { return 1 << layer; }
};

}  // namespace iron
