/*
 * Turns the city's traffic loops into waypoint circuits and hands them to a spawner along with one
 * car template. BuildGamePlayTraffic makes a circuit object for each usable loop, builds the
 * template, then sets the number of cars, the robot's transform and the least distance from it. A
 * city without loops gets no traffic object at all.
 */
#include "scenes/gameplay/GamePlayTraffic.h"

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/packages/CarController.h"
#include "platform/packages/MeshCombine.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/packages/WaypointCircuit.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "player/Handler.h"
#include "scenes/GameLayers.h"
#include "scenes/city/CityLayout.h"
#include "scenes/kit/ModelKit.h"
#include "weapons/MeshDestroy.h"
#include "weapons/TornadoFlyActivator.h"

namespace iron {

namespace {

constexpr int kCarsPerLoop = 6;
constexpr int kMostCars = 18;

WaypointCircuit* Route(Scene& scene, Transform& parent, const std::vector<Vector3>& loop, int index) {
  GameObject* go = scene.CreateGameObject("Traffic Loop " + std::to_string(index), &parent);
  auto* circuit = go->AddComponent<WaypointCircuit>();
  int i = 0;
  for (const Vector3& p : loop) {
    GameObject* w = scene.CreateGameObject("Waypoint " + std::to_string(i++), go->transform());
    w->transform()->SetPosition(p);
  }
  return circuit;
}

// A kit car driving itself; its body (wheels apart, which keep turning) is one mesh, so a
// blast shatters it whole.
GameObject* TrafficTemplate(Scene& scene) {
  GameObject* car = ModelKit::DrivableCar(scene, {.asTemplate = true});
  car->name = "Traffic Car";
  car->SetTag("TrafficCar");
  car->SetLayer(GameLayers::kTraffic);
  car->AddComponent<WaypointProgressTracker>();
  car->AddComponent<TrafficCar>()->cruiseKmh = 38;
  car->GetComponent<CarController>()->canControl = false;
  // The predicate matches parts whose name starts with Wheel_, so the split between body and
  // wheels depends on the names the kit gives them.
  MeshCombine::Combine(*car, [](const GameObject& part) { return part.name.rfind("Wheel_", 0) == 0; });
  car->AddComponent<MeshDestroy>();
  car->AddComponent<TornadoFlyActivator>();
  return car;
}

}  // namespace

void BuildGamePlayTraffic(Scene& scene, const CityMap& city, const Handler& handler, int cars) {
  if (city.trafficLoops.empty()) return;
  GameObject* root = scene.CreateGameObject("Traffic");
  std::vector<Ref<WaypointCircuit>> circuits;
  int index = 0;
  for (const std::vector<Vector3>& loop : city.trafficLoops) {
    // A loop needs two points to have a direction; shorter ones are dropped and do not use up an
    // index.
    if (loop.size() >= 2) circuits.emplace_back(Route(scene, *root->transform(), loop, index++));
  }
  auto* spawner = root->AddComponent<TrafficSpawner>();
  spawner->carTemplate = TrafficTemplate(scene);
  // Two circuits give 12 cars, while four would give 24 and are held to 18. The size has to be
  // read before the circuits are moved into the spawner below.
  spawner->count = cars > 0 ? cars : std::min(kMostCars, kCarsPerLoop * static_cast<int>(circuits.size()));
  spawner->circuits = std::move(circuits);
  if (GameObject* robot = handler.Robot_Player.get()) spawner->player = robot->transform();
  spawner->minPlayerDistance = 30;
}

}  // namespace iron
