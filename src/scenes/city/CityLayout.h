// CityLayout: the street grid of the city the levels are played in, and the places the
// builder reports back to the levels: where the player starts, where traffic loops, where
// props stand and where enemies may patrol.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace iron {

struct CityLayout {
  int blocksX = 8;
  int blocksZ = 8;
  // A block is the square between four streets; a street is kerb to kerb, two lanes each way.
  float blockSize = 40;
  float streetWidth = 14;
  float pavementWidth = 3;
  int kerbPropsPerBlock = 2;  // bins, hydrants, crates and barrels round each block
  std::uint32_t seed = 7;

  float Pitch() const { return blockSize + streetWidth; }
  float Width() const { return static_cast<float>(blocksX) * Pitch() + streetWidth; }
  float Depth() const { return static_cast<float>(blocksZ) * Pitch() + streetWidth; }
  // The centre of street line i (0..blocksX along X) and j (0..blocksZ along Z).
  float StreetX(int i) const { return -Width() / 2 + streetWidth / 2 + static_cast<float>(i) * Pitch(); }
  float StreetZ(int j) const { return -Depth() / 2 + streetWidth / 2 + static_cast<float>(j) * Pitch(); }
  Vector3 BlockCentre(int i, int j) const {
    return {StreetX(i) + Pitch() / 2, 0, StreetZ(j) + Pitch() / 2};
  }
  Vector3 Crossing(int i, int j) const { return {StreetX(i), 0, StreetZ(j)}; }
};

// What a block holds.
enum class BlockKind { Buildings, Park, Plaza };

struct CityMap {
  CityLayout layout;
  std::vector<BlockKind> blocks;  // blocksX * blocksZ, x fastest
  // Open places to start a level from: crossings and plazas, nearest the centre first.
  std::vector<Vector3> spawnPoints;
  // Closed loops in the right-hand lane, corner to corner with points every few metres.
  std::vector<std::vector<Vector3>> trafficLoops;
  // Kerbside spots for props that can be knocked over or shattered.
  std::vector<Vector3> propSpots;
  // Open ground in parks and plazas where ground enemies can wander.
  std::vector<Vector3> patrolPoints;
  // Places high above the streets for flying ships.
  std::vector<Vector3> skyPoints;

  BlockKind Kind(int i, int j) const { return blocks[static_cast<std::size_t>(j * layout.blocksX + i)]; }
};

}  // namespace iron
