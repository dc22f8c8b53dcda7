// TrafficCar: drives a car (its CarController) along the route of its WaypointProgressTracker
// at a steady town speed, slower through bends, braking for whatever stands in its lane. A
// crashed car stops where it is and stays stopped: a hard knock crashes it, and weapons and
// blasts set `crashed` themselves. A car whose tracker has been switched off stops too.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/physics/Physics.h"

namespace iron {

class CarController;
class WaypointProgressTracker;

class TrafficCar : public Script {
 public:
  bool crashed = false;
  float cruiseKmh = 40;
  float cornerKmh = 16;
  // Metres ahead it keeps clear, plus a second of its speed.
  float safeDistance = 7;
  // A knock faster than this (m/s) crashes the car.
  float crashSpeed = 9;
  std::int32_t obstacleMask = Physics::DefaultRaycastLayers;

  TrafficCar() = default;
  TrafficCar(const TrafficCar& other) = default;

  // Seconds since it crashed (0 while it has not).
  float CrashedFor() const;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  float ClearAhead(float kmh) const;

  Ref<CarController> car_;
  Ref<WaypointProgressTracker> tracker_;
  float crashedAt_ = -1;
};

}  // namespace iron
