// FlyingAIPathfinding: flies a ship at its target, steering round what its four feelers meet
// ahead. A fighting ship follows the player, keeps to the player's height and, once within
// firing distance, stops, faces the player and fires its launcher every few seconds. A carrier
// (enemySpawner) flies at the point it was given, never fires and holds still while its
// spawner drops an enemy.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class Collider;
class GameObject;
class Launcher;
class Transform;

class FlyingAIPathfinding : public Script {
 public:
  bool enemySpawner = false;
  Ref<Transform> target;
  float movementSpeed = 10;
  float rotationalDamp = 0.5f;
  float detectionDistance = 20;
  float rayCastOffset = 0.3f;
  float distanceFromPlayer = 30;
  float fireDelay = 3;
  // Set while the carrier's spawner drops an enemy: the ship holds its place.
  bool isEnemyIntilize = false;
  // Where on the target the shots go: the chest rather than the feet.
  Vector3 aimOffset{0, 1, 0};
  // What the feelers see; triggers never turn a ship.
  std::int32_t obstacleMask = Physics::DefaultRaycastLayers;

  // Which feelers met something, and the turn they ask for: x pitches, y yaws.
  struct Feelers {
    bool left = false, right = false, up = false, down = false;
  };
  static Vector3 Avoidance(const Feelers& hits);
  // Degrees turned about the ship's own axes in one step of `dt` seconds.
  static constexpr float kAvoidDegreesPerSecond = 5;

  bool IsFiring() const { return isFiringStart; }

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  GameObject* FindPlayer();
  void Pathfinding();
  Feelers Feel() const;
  void Turn();
  void Move();
  void FaceTarget();
  void HoldPlayerHeight(const Transform& player);
  void StartFiring();
  void StopFiring();
  Coroutine Fire();
  float EaseFactor() const;

  Ref<GameObject> player;
  bool isFiringStart = false;
  CoroutineHandle fireLoop_;
  Ref<Launcher> launcher_;
};

}  // namespace iron
