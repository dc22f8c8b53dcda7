// WaypointCircuit: a looped route through its child objects, in their order (the last leads
// back to the first). Traffic follows it through a WaypointProgressTracker; spawners pick
// places on it. The route is read from the children the first time it is asked for; call
// Refresh() after moving or adding waypoints.
#pragma once

#include <vector>

#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class WaypointCircuit : public Script {
 public:
  struct RoutePoint {
    Vector3 position;
    Vector3 direction;  // along the route, unit length
  };

  WaypointCircuit() = default;
  WaypointCircuit(const WaypointCircuit& other) = default;

  // False for a route of fewer than two waypoints, which is logged once.
  bool HasRoute() const;
  float Length() const;
  int WaypointCount() const;
  // The point `distance` metres along the route from the first waypoint, going round as often
  // as it takes (negative goes backwards). A route without waypoints answers the circuit's
  // own position.
  RoutePoint GetRoutePoint(float distance) const;
  // How far along the route lies the point of it nearest to `position`.
  float NearestDistance(Vector3 position) const;
  void Refresh();

 private:
  void EnsureRoute() const;

  mutable std::vector<Vector3> points_;
  mutable std::vector<float> distances_;  // from the first waypoint to each; the last entry closes the loop
  mutable bool built_ = false;
  mutable bool warned_ = false;
};

}  // namespace iron
