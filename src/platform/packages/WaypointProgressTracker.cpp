/*
 * Advances a distance along a circuit to keep up with the vehicle, then samples the route further
 * on for the target. Each fixed step walks that distance forward, wraps it at the end of the lap
 * and takes the nearest point afresh when the vehicle is too far off. placed_ is cleared on
 * enabling, so the first step with a route after that starts from the nearest point.
 */
#include "platform/packages/WaypointProgressTracker.h"

#include "platform/core/GameObject.h"
#include "platform/packages/WaypointCircuit.h"
#include "platform/physics/Rigidbody.h"

namespace iron {

namespace {

// Progress moves on in steps no longer than this, so a tight bend is not skipped.
constexpr float kMaxStep = 2;

}  // namespace

bool WaypointProgressTracker::Following() const {
  const WaypointCircuit* route = circuit.get();
  return route != nullptr && route->HasRoute();
}

void WaypointProgressTracker::OnEnable() { placed_ = false; }

void WaypointProgressTracker::ResetProgress() {
  placed_ = false;
  if (!Following()) return;
  progress_ = circuit->NearestDistance(transform()->Position());
  target_ = circuit->GetRoutePoint(progress_ + lookAheadForTargetOffset).position;
  placed_ = true;
}

float WaypointProgressTracker::Speed() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  return rb != nullptr ? rb->Velocity().Magnitude() : 0.0f;
}

void WaypointProgressTracker::FixedUpdate() {
  if (!Following()) return;
  const WaypointCircuit& route = *circuit;
  if (!placed_) ResetProgress();
  const Vector3 position = transform()->Position();
  // Walk the place on while the vehicle is past it.
  for (int guard = 0; guard < 64; ++guard) {
    const WaypointCircuit::RoutePoint here = route.GetRoutePoint(progress_);
    // Metres the vehicle is past the place, measured along the route only. Being off to the side
    // adds nothing, and a negative value ends the walk, so the walk never moves the place back.
    const float ahead = Vector3::Dot(position - here.position, here.direction);
    if (ahead <= 0.01f) break;
    progress_ += std::min(ahead, kMaxStep);
  }
  const float length = route.Length();
  // At 101.5 on a 100 metre loop the place becomes 1.5.
  if (progress_ > length) progress_ -= length;
  if (Vector3::Distance(route.GetRoutePoint(progress_).position, position) > lostDistance) {
    ResetProgress();
  }
  target_ = route
                .GetRoutePoint(progress_ + lookAheadForTargetOffset +
                               lookAheadForTargetFactor * Speed())
                .position;
}

}  // namespace iron
