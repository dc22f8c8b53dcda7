// NavSteering: how the game's walkers send their NavMeshAgent after something that moves. A
// new path every frame for every chaser is what a crowd of them cannot afford, so the way is
// planned again only once the goal has moved off the end of the last one.
#pragma once

#include "platform/math/Vector3.h"

namespace iron {

class NavMeshAgent;

struct NavSteering {
  static constexpr float kRepathDistance = 0.75f;

  // Sends `agent` to `goal` unless it already has a way to within kRepathDistance of it
  // (measured across the ground). True when a new destination was asked for.
  static bool SteerTo(NavMeshAgent& agent, Vector3 goal);
};

}  // namespace iron
