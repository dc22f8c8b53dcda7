// EnemySpawner: the drop bay of a carrier ship. While the ship is on screen and its reference
// (the point it guards, or the player) is in range but not too close, it holds the ship still,
// shows the drop glow and lets a ground enemy down onto the street below, then rests and goes
// again, as long as the scene holds no more enemies than the cap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class FlyingAIPathfinding;
class GameObject;
class Renderer;

class EnemySpawner : public Script {
 public:
  // The reference must be nearer than this for a drop to start (and farther than 20).
  float distance = 60;
  // Rest after each drop, in seconds.
  float time = 3;
  // Cap of ground enemies, taken from the game controller when the spawner starts.
  int totalEnm_InScene = 6;
  Ref<GameObject> enemy;
  Ref<GameObject> spawningParticle;
  Ref<GameObject> fire;
  // What the drop ray may land on; triggers never count as ground.
  std::int32_t groundMask = Physics::DefaultRaycastLayers;

  static constexpr float kMinDistance = 20;
  static constexpr float kGroundRay = 30;
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kGlowSeconds = 1;
  static constexpr float kReleaseSeconds = 1;

  bool IsSpawning() const { return isSpawingStart; }

  void Start() override;
  void Update() override;

 private:
  GameObject* Reference() const;
  bool Visible() const;
  void StopSpawning();
  void FeelGround();
  void ShowDropping(bool dropping);
  void FindEnemies();
  Coroutine Spawning();
  void Drop();
  void WarnOnce(std::uint32_t bit, const std::string& line);

  Ref<GameObject> player;
  std::vector<Ref<GameObject>> enemiesInScene;
  bool isSpawingStart = false;
  bool isGroundHit = false;
  // Where the drop ray met the ground: the enemy lands there rather than in mid air.
  Vector3 groundPoint_;
  Ref<Renderer> m_Renderer;
  Ref<FlyingAIPathfinding> ship_;
  CoroutineHandle loop_;
  std::uint32_t warned_ = 0;
};

}  // namespace iron
