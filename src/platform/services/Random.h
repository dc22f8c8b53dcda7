// The engine-wide random number generator. It is a PCG32 of our own rather than a standard
// library engine and distribution, so one seed gives the same sequence with every compiler and
// standard library. Seeded from the system at start-up; the runner and tests call InitState.
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace iron {

class Random {
 public:
  static void InitState(std::uint32_t seed);

  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  // Uniform in [min, maxInclusive] (either order of the bounds).
  static float Range(float min, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  static float value();

  // A point in the ball of radius 1, uniform by volume.
  static Vector3 insideUnitSphere();
  // A direction: uniform on the sphere, length 1.
  static Vector3 onUnitSphere();
  // A point in the disc of radius 1, uniform by area.
  static Vector2 insideUnitCircle();

  // The next raw 32 bits of the sequence.
  static std::uint32_t NextUInt();
};

}  // namespace iron
