#include "platform/packages/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CarController.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Bends sharper than this (degrees to the target) are taken at corner speed.
constexpr float kSharpBend = 40;
// Where the look-out ray starts, in the car's frame: over the bonnet, past the bumper.
constexpr Vector3 kLookOut{0, 0.8f, 2.4f};
// Below this (km/h) the car does not brake for speed: it would back up instead.
constexpr float kCreep = 5;

}  // namespace

void TrafficCar::Awake() {
  car_ = GetComponent<CarController>();
  tracker_ = GetComponent<WaypointProgressTracker>();
  if (!car_) Debug::LogWarning("TrafficCar on '" + gameObject()->name + "': no CarController to drive");
  if (CarController* car = car_.get()) car->canControl = false;
}

void TrafficCar::OnEnable() { crashedAt_ = -1; }

float TrafficCar::CrashedFor() const {
  return crashed && crashedAt_ >= 0 ? Time::time() - crashedAt_ : 0.0f;
}

float TrafficCar::ClearAhead(float kmh) const {
  const float reach = safeDistance + kmh / 3.6f;
  const Vector3 from = transform()->TransformPoint(kLookOut);
  RaycastHit hit;
  if (!Physics::Raycast(from, transform()->Forward(), hit, reach, obstacleMask,
                        QueryTriggerInteraction::Ignore)) {
    return reach;
  }
  return hit.distance;
}

void TrafficCar::FixedUpdate() {
  CarController* car = car_.get();
  if (car == nullptr) return;
  if (crashed && crashedAt_ < 0) crashedAt_ = Time::time();
  const WaypointProgressTracker* tracker = tracker_.get();
  const bool driving = !crashed && tracker != nullptr && tracker->IsActiveAndEnabled() &&
                       tracker->Following();
  if (!driving) {
    car->Move(0, 0, true);
    return;
  }
  const Vector3 local = transform()->InverseTransformPoint(tracker->TargetPoint());
  const float bend = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  const float steer = Mathf::Clamp(bend / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
  const float kmh = car->SpeedKmh();
  float wanted = Mathf::Lerp(cruiseKmh, cornerKmh, std::fabs(bend) / kSharpBend);
  const float clear = ClearAhead(kmh);
  const float reach = safeDistance + kmh / 3.6f;
  if (clear < reach) wanted = std::min(wanted, cruiseKmh * std::max(0.0f, clear - safeDistance * 0.5f) / reach);
  if (wanted < 1 && kmh < kCreep) {
    car->Move(steer, 0, true);
    return;
  }
  float accel = Mathf::Clamp((wanted - kmh) / 8, -1.0f, 1.0f);
  if (kmh < kCreep) accel = std::max(accel, 0.0f);
  car->Move(steer, accel, false);
}

void TrafficCar::OnCollisionEnter(Collision& collision) {
  if (crashed) return;
  // The road and kerbs push up; a knock is from the side or end on.
  for (const ContactPoint& c : collision.contacts) {
    if (std::fabs(c.normal.y) > 0.7f) return;
  }
  if (collision.relativeVelocity.Magnitude() < crashSpeed) return;
  crashed = true;
  crashedAt_ = Time::time();
}

}  // namespace iron
