// TrafficSpawner: keeps `count` traffic cars driving on its routes. It copies `carTemplate`
// (a car with a CarController, a TrafficCar and a WaypointProgressTracker), names each copy
// "Traffic Car" and tags it "TrafficCar", and sets it down on a route where the lane is clear
// and out of the player's way. A car that something switched off (a tornado, a blast) is put
// back on a route and switched on again instead of making a new one; a wreck that has stood
// for `recycleCrashedAfter` seconds away from the player is switched off for reuse.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;
class Transform;
class WaypointCircuit;

class TrafficSpawner : public Script {
 public:
  Ref<GameObject> carTemplate;
  std::vector<Ref<WaypointCircuit>> circuits;
  int count = 8;
  // Metres kept between cars set down on a route.
  float spacing = 16;
  // Cars are not set down nor taken away nearer than this to the player.
  Ref<Transform> player;
  float minPlayerDistance = 30;
  float recycleCrashedAfter = 12;  // 0: wrecks stay
  float checkInterval = 0.5f;

  TrafficSpawner() = default;
  TrafficSpawner(const TrafficSpawner& other) = default;

  // The cars it keeps, live or switched off.
  const std::vector<Ref<GameObject>>& Cars() const { return cars_; }
  int ActiveCount() const;
  // Puts cars on the roads until `count` drive (called on its first frame and every check).
  void Fill();

  void Start() override;
  void Update() override;

 private:
  struct Spot {
    WaypointCircuit* circuit = nullptr;
    float distance = 0;
  };
  bool FindSpot(Spot& spot);
  bool Clear(Vector3 position) const;
  void SetDown(GameObject& car, const Spot& spot);
  void RetireWrecks();
  bool Warned(bool& flag, const char* what);

  std::vector<Ref<GameObject>> cars_;
  float nextCheck_ = 0;
  int nextCircuit_ = 0;
  float nextOffset_ = 0;
  bool warnedTemplate_ = false;
  bool warnedRoutes_ = false;
};

}  // namespace iron
