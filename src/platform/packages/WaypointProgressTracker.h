// WaypointProgressTracker: keeps a vehicle's place on a looped route and a target point a
// little ahead of it (further ahead the faster it goes), for whatever steers the vehicle.
// Another component may switch it off (a tornado catching a car); a car whose tracker is off
// stops.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class WaypointCircuit;

class WaypointProgressTracker : public Script {
 public:
  Ref<WaypointCircuit> circuit;
  // The target leads the vehicle by this many metres plus this many seconds of its speed.
  float lookAheadForTargetOffset = 6;
  float lookAheadForTargetFactor = 0.4f;
  // Further off the route than this, it looks for its place again from scratch.
  float lostDistance = 25;

  WaypointProgressTracker() = default;
  WaypointProgressTracker(const WaypointProgressTracker& other) = default;

  // True while it has a route to follow.
  bool Following() const;
  Vector3 TargetPoint() const { return target_; }
  float ProgressDistance() const { return progress_; }
  // Takes the place on the route nearest to where the vehicle is now.
  void ResetProgress();

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  float Speed() const;

  float progress_ = 0;
  Vector3 target_;
  bool placed_ = false;
};

}  // namespace iron
