// The "ReferenceLevel" scene: the city as busy as a level gets, the same on every run, to
// measure the game's frame by. 200 ground enemies (160 robots and 40 walkers that find their own
// way) kept at full strength, 300 props, 30 traffic cars, 8 ships, the tornado walking the streets round the start, and a scripted robot that
// walks and attacks on a beat and can't lose; the generator starts from a fixed seed. Opened
// by name only (it is not one of the levels a player picks).
#pragma once

#include <cstdint>

namespace iron {

class Scene;

inline constexpr const char* kReferenceLevelSceneName = "ReferenceLevel";

struct ReferenceLevelCounts {
  int robots = 160;
  int agents = 40;
  int props = 300;
  int cars = 30;
  int fighters = 4;
  int carriers = 4;
  std::uint32_t seed = 2024;
};

void BuildReferenceLevel(Scene& scene);
void BuildReferenceLevel(Scene& scene, const ReferenceLevelCounts& counts);

}  // namespace iron
