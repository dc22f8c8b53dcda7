// Walks a storm round a closed street loop at a steady pace, leaning a little from side to
// side so it never runs the kerb like a rail.
#pragma once

#include <vector>

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class StormTrack : public Script {
 public:
  std::vector<Vector3> points;  // the loop, corner to corner
  float speed = 4;              // metres a second
  float sway = 2.5f;            // metres either side of the lane
  float swayPeriod = 7;         // seconds

  void Start() override;
  void Update() override;

 private:
  std::size_t next_ = 0;
  Vector3 onLoop_;
  float clock_ = 0;
};

}  // namespace iron
