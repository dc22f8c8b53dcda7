/*
 * Moves the ship in the physics step: find the target, steer, advance, and for a fighting ship
 * match the target's height. Avoidance replaces turning toward the target for any step in which a
 * feeler asks for a turn. isFiringStart separates approach from attack: it is set when the Fire
 * coroutine starts and cleared when the target is out of range again, so one loop runs at a time.
 */
#include "enemies/FlyingAIPathfinding.h"

#include <algorithm>

#include "core/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/Launcher.h"
#include "platform/physics/Collider.h"
#include "platform/services/Random.h"

namespace iron {

namespace {
constexpr const char* kAirItemTag = "AirItem";
constexpr float kZeroAvoidance = 1e-10f;
}  // namespace

// Left wins over right and up over down, so opposite hits never cancel out: all four together give
// (1, -1, 0).
Vector3 FlyingAIPathfinding::Avoidance(const Feelers& hits) {
  Vector3 avoid = Vector3::zero();
  if (hits.left) {
    avoid += Vector3::right();
  } else if (hits.right) {
    avoid -= Vector3::right();
  }
  if (hits.up) {
    avoid -= Vector3::up();
  } else if (hits.down) {
    avoid += Vector3::up();
  }
  return avoid;
}

// A carrier takes its goal object here once. Without a target at this point FindPlayer returns
// null and the carrier does not fly.
void FlyingAIPathfinding::Start() {
  isFiringStart = false;
  launcher_ = GetComponentInChildren<Launcher>();
  if (enemySpawner && target) player = target->gameObject();
}

GameObject* FlyingAIPathfinding::FindPlayer() {
  if (enemySpawner) return player.get();
  // The player changes form, so the fighting ship looks again each step.
  player = GameObject::FindWithTag(Tags::playerTag);
  return player.get();
}

void FlyingAIPathfinding::FixedUpdate() {
  GameObject* found = FindPlayer();
  if (found == nullptr) return;
  Transform* aim = found->transform();
  target = aim;
  if (enemySpawner) {
    if (isEnemyIntilize) return;
    Pathfinding();
    Move();
    return;
  }
  // At exactly distanceFromPlayer the ship already counts as in range. FaceTarget runs only on the
  // step that starts the firing; later steps in range adjust just the height.
  if (Vector3::Distance(transform()->Position(), aim->Position()) > distanceFromPlayer) {
    Pathfinding();
    Move();
    StopFiring();
  } else if (!isFiringStart) {
    FaceTarget();
    StartFiring();
  }
  HoldPlayerHeight(*aim);
}

// The four rays run parallel to the nose, each starting rayCastOffset away from the centre.
FlyingAIPathfinding::Feelers FlyingAIPathfinding::Feel() const {
  const Transform* self = transform();
  const Vector3 at = self->Position();
  const Vector3 ahead = self->Forward();
  const Vector3 side = self->Right() * rayCastOffset;
  const Vector3 lift = self->Up() * rayCastOffset;
  const auto meets = [&](Vector3 from) {
    return Physics::Raycast(from, ahead, detectionDistance, obstacleMask,
                            QueryTriggerInteraction::Ignore);
  };
  return {.left = meets(at - side), .right = meets(at + side), .up = meets(at + lift),
          .down = meets(at - lift)};
}

void FlyingAIPathfinding::Pathfinding() {
  const Vector3 avoid = Avoidance(Feel());
  if (avoid.SqrMagnitude() < kZeroAvoidance) {
    Turn();
    return;
  }
  // A single hit turns the ship 5 degrees a second, or 0.1 degrees in a step of 0.02 s.
  transform()->Rotate(avoid * (kAvoidDegreesPerSecond * Time::DeltaTime()), Space::Self);
}

void FlyingAIPathfinding::Turn() {
  const Transform* aim = target.get();
  if (aim == nullptr) return;
  const Vector3 way = aim->Position() - transform()->Position();
  // A target on top of the ship gives no direction to look along, so the rotation is kept.
  if (way.SqrMagnitude() < 1e-8f) return;
  transform()->SetRotation(Quaternion::Slerp(transform()->Rotation(), Quaternion::LookRotation(way),
                                             rotationalDamp * Time::DeltaTime()));
}

void FlyingAIPathfinding::Move() {
  transform()->SetPosition(transform()->Position() +
                           transform()->Forward() * (movementSpeed * Time::DeltaTime()));
}

void FlyingAIPathfinding::FaceTarget() {
  const Transform* aim = target.get();
  if (aim == nullptr) return;
  const Vector3 way = aim->Position() - transform()->Position();
  if (way.SqrMagnitude() < 1e-8f) return;
  transform()->SetRotation(Quaternion::LookRotation(way));
}

// With the default damping of 0.5 and a step of 0.02 s this is 0.01. The clamp stops a long step
// from overshooting.
float FlyingAIPathfinding::EaseFactor() const {
  return std::clamp(rotationalDamp * Time::DeltaTime(), 0.0f, 1.0f);
}

// Closes a fraction of the height gap each step: a player 10 units higher lifts the ship by 0.1 at
// a factor of 0.01.
void FlyingAIPathfinding::HoldPlayerHeight(const Transform& aim) {
  const Vector3 at = transform()->Position();
  transform()->SetPosition(at + Vector3(0, aim.Position().y - at.y, 0) * EaseFactor());
}

void FlyingAIPathfinding::StartFiring() {
  isFiringStart = true;
  fireLoop_ = StartCoroutine(Fire());
}

// Called on every step out of range, so it must also work when no loop is running.
void FlyingAIPathfinding::StopFiring() {
  isFiringStart = false;
  if (fireLoop_) StopCoroutine(fireLoop_);
  fireLoop_ = {};
}

Coroutine FlyingAIPathfinding::Fire() {
  for (;;) {
    // A ship without a launcher keeps its rhythm and simply does not shoot.
    if (Launcher* gun = launcher_.get()) {
      // Aiming again before each shot lets the launcher follow a moving player while the hull
      // keeps its rotation.
      if (const Transform* aim = target.get()) gun->AimAt(aim->Position() + aimOffset);
      gun->Fire();
    }
    co_await WaitForSeconds{fireDelay};
  }
}

// Two carriers that meet edge apart sideways rather than sit inside each other.
void FlyingAIPathfinding::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag(kAirItemTag)) return;
  // The upper bound is exclusive, so the draw is 1 to 4; at a factor of 0.01 a 4 shifts the ship
  // 0.04 along world x.
  const float a = static_cast<float>(Random::Range(1, 5));
  transform()->SetPosition(transform()->Position() + Vector3(a, 0, 0) * EaseFactor());
}

}  // namespace iron
