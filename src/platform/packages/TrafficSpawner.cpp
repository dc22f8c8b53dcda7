/*
 * Keeps a set number of cars on the routes by checking at intervals rather than every frame. A
 * check first switches off old wrecks and then runs Fill, so a wreck retired in a check can return
 * to the road in that same check. Fill asks FindSpot for a clear place and hands the resulting
 * Spot to SetDown, which prepares and moves the car. The search position is kept between searches,
 * so that successive cars start looking at different routes and distances.
 */
#include "platform/packages/TrafficSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/WaypointCircuit.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr const char* kCarName = "Traffic Car";
constexpr const char* kCarTag = "TrafficCar";
// Each search starts a little further round than the last, so cars spread along a route.
constexpr float kOffsetStep = 0.37f;

}  // namespace

// Each flag belongs to one problem, so a spawner that stays badly set up logs it once instead of
// at every check.
bool TrafficSpawner::Warned(bool& flag, const char* what) {
  if (!flag) Debug::LogWarning("TrafficSpawner on '" + gameObject()->name + "': " + what);
  flag = true;
  return true;
}

int TrafficSpawner::ActiveCount() const {
  int n = 0;
  for (const auto& ref : cars_) {
    const GameObject* car = ref.get();
    n += car != nullptr && car->ActiveInHierarchy() ? 1 : 0;
  }
  return n;
}

void TrafficSpawner::Start() { Fill(); }

void TrafficSpawner::Update() {
  if (Time::time() < nextCheck_) return;
  // Counted from now rather than from the missed due time, so a long frame is not followed by a
  // burst of checks.
  nextCheck_ = Time::time() + checkInterval;
  RetireWrecks();
  Fill();
}

// Distances are straight lines, not lengths along the route, so a car on a crossing or
// neighbouring route also blocks the place. Without a player only the cars count.
bool TrafficSpawner::Clear(Vector3 position) const {
  if (const Transform* p = player.get()) {
    if (Vector3::Distance(p->Position(), position) < minPlayerDistance) return false;
  }
  for (const auto& ref : cars_) {
    const GameObject* car = ref.get();
    if (car == nullptr || !car->ActiveInHierarchy()) continue;
    if (Vector3::Distance(car->transform()->Position(), position) < spacing) return false;
  }
  return true;
}

// Tries the routes in turn and steps along each by `spacing`. A failed search leaves nextCircuit_
// and nextOffset_ as they were.
bool TrafficSpawner::FindSpot(Spot& spot) {
  const int routes = static_cast<int>(circuits.size());
  for (int r = 0; r < routes; ++r) {
    WaypointCircuit* circuit = circuits[static_cast<std::size_t>((nextCircuit_ + r) % routes)].get();
    if (circuit == nullptr || !circuit->HasRoute()) continue;
    const float length = circuit->Length();
    // A 100 metre route with a spacing of 16 gets 6 tries, 80 metres from first to last. The inner
    // limit avoids dividing by zero, and the outer one gives a short route one try.
    const int tries = std::max(1, static_cast<int>(length / std::max(spacing, 1.0f)));
    for (int k = 0; k < tries; ++k) {
      const float distance = std::fmod(nextOffset_ + static_cast<float>(k) * spacing, length);
      if (!Clear(circuit->GetRoutePoint(distance).position)) continue;
      spot = {circuit, distance};
      nextCircuit_ = (nextCircuit_ + r + 1) % routes;
      // With a length of 100, a spacing of 16 and a car placed at 0, the next search starts at
      // 5.92.
      nextOffset_ = std::fmod(nextOffset_ + spacing * kOffsetStep + distance, length);
      return true;
    }
  }
  return false;
}

void TrafficSpawner::SetDown(GameObject& car, const Spot& spot) {
  const WaypointCircuit::RoutePoint at = spot.circuit->GetRoutePoint(spot.distance);
  const Quaternion facing = Quaternion::LookRotation(at.direction);
  car.name = kCarName;
  car.SetTag(kCarTag);
  if (TrafficCar* traffic = car.GetComponent<TrafficCar>()) {
    // A reused wreck still carries its crash, which must be cleared before it drives again.
    traffic->crashed = false;
    traffic->SetEnabled(true);
  }
  WaypointProgressTracker* tracker = car.GetComponent<WaypointProgressTracker>();
  if (tracker != nullptr) {
    tracker->circuit = spot.circuit;
    tracker->SetEnabled(true);
  }
  if (!car.ActiveSelf()) {
    // Shown again, the car starts at rest and the tracker finds its place.
    car.transform()->SetPositionAndRotation(at.position, facing);
    car.SetActive(true);
    return;
  }
  if (CarController* controller = car.GetComponent<CarController>()) {
    controller->Teleport(at.position, facing);
  } else {
    car.transform()->SetPositionAndRotation(at.position, facing);
  }
  // Runs after the move and with the new circuit already set.
  if (tracker != nullptr) tracker->ResetProgress();
}

// Retired cars stay in cars_, where Fill finds them for reuse.
void TrafficSpawner::RetireWrecks() {
  if (recycleCrashedAfter <= 0) return;
  for (const auto& ref : cars_) {
    GameObject* car = ref.get();
    if (car == nullptr || !car->ActiveInHierarchy()) continue;
    const TrafficCar* traffic = car->GetComponent<TrafficCar>();
    if (traffic == nullptr || traffic->CrashedFor() < recycleCrashedAfter) continue;
    if (const Transform* p = player.get()) {
      if (Vector3::Distance(p->Position(), car->transform()->Position()) < minPlayerDistance) {
        continue;
      }
    }
    car->SetActive(false);
  }
}

void TrafficSpawner::Fill() {
  // Destroyed cars would otherwise fill places under the size limit below and keep new copies from
  // being made.
  std::erase_if(cars_, [](const Ref<GameObject>& ref) { return ref.get() == nullptr; });
  const GameObject* templ = carTemplate.get();
  if (templ == nullptr) {
    Warned(warnedTemplate_, "no car template, no traffic");
    return;
  }
  if (circuits.empty()) {
    Warned(warnedRoutes_, "no routes, no traffic");
    return;
  }
  int live = ActiveCount();
  // Switched-off cars go back on the road first.
  for (const auto& ref : cars_) {
    if (live >= count) return;
    GameObject* car = ref.get();
    if (car == nullptr || car->ActiveInHierarchy()) continue;
    Spot spot;
    // No clear place now means none for the remaining cars either; a later check tries again.
    if (!FindSpot(spot)) return;
    SetDown(*car, spot);
    ++live;
  }
  while (live < count && static_cast<int>(cars_.size()) < count) {
    Spot spot;
    if (!FindSpot(spot)) return;
    const WaypointCircuit::RoutePoint at = spot.circuit->GetRoutePoint(spot.distance);
    GameObject* car = Instantiate(templ, at.position, Quaternion::LookRotation(at.direction));
    if (car == nullptr) return;
    // Listed at once, so the next FindSpot keeps its distance from this car.
    cars_.emplace_back(car);
    SetDown(*car, spot);
    ++live;
  }
}

}  // namespace iron
