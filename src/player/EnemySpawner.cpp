/*
 * Update refreshes the reference, the enemy list and the ground hit, and starts or stops one
 * Spawning coroutine; the coroutine acts on whatever Update last stored. isSpawingStart keeps a
 * second loop from starting, and loop_ is the handle for stopping the first. While a drop runs,
 * the ship's isEnemyIntilize is raised, so each way out of the loop has to leave it lowered.
 */
#include "player/EnemySpawner.h"

#include "core/Tags.h"
#include "enemies/FlyingAIPathfinding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Renderer.h"
#include "platform/services/Debug.h"
#include "player/Handler.h"

namespace iron {

namespace {
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kGroundTag = "Ground";
// One bit per warning in warned_, so each is logged once although Update meets the same gap every
// frame.
enum Warning : std::uint32_t { kNoShip = 1u << 0, kNoRenderer = 1u << 1, kNoEnemy = 1u << 2 };

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}
}  // namespace

void EnemySpawner::Start() {
  m_Renderer = GetComponent<Renderer>();
  ship_ = GetComponentInParent<FlyingAIPathfinding>();
  isSpawingStart = false;
  isGroundHit = false;
  ShowDropping(false);
  // Without a Handler the cap keeps the value set on the component.
  if (Handler* handler = Handler::Instance.get()) totalEnm_InScene = handler->TN_Enemies_InScene;
}

GameObject* EnemySpawner::Reference() const {
  const FlyingAIPathfinding* ship = ship_.get();
  // A guarding ship with no target gives null rather than falling back to the player, and Update
  // then goes no further that frame.
  if (ship != nullptr && ship->enemySpawner) {
    const Transform* aim = ship->target.get();
    return aim != nullptr ? aim->gameObject() : nullptr;
  }
  return GameObject::FindWithTag(Tags::playerTag);
}

bool EnemySpawner::Visible() const {
  const Renderer* own = m_Renderer.get();
  return own != nullptr && own->IsVisible();
}

void EnemySpawner::FindEnemies() {
  // The scene's list is only good until its next search, so the spawner keeps its own copy.
  const std::vector<GameObject*>& found = GameObject::FindGameObjectsWithTag(kEnemyTag);
  enemiesInScene.assign(found.begin(), found.end());
}

void EnemySpawner::Update() {
  if (!ship_) {
    WarnOnce(kNoShip, "EnemySpawner on '" + gameObject()->name +
                          "' has no FlyingAIPathfinding on its ship; it drops nothing");
    return;
  }
  if (!m_Renderer) {
    WarnOnce(kNoRenderer, "EnemySpawner on '" + gameObject()->name +
                              "' has no renderer to tell when it is on screen; it drops nothing");
    return;
  }
  player = Reference();
  FindEnemies();
  const GameObject* reference = player.get();
  if (reference == nullptr) return;
  if (Visible()) {
    const float d = Vector3::Distance(reference->transform()->Position(), transform()->Position());
    const bool underCap = static_cast<int>(enemiesInScene.size()) <= totalEnm_InScene;
    // The range is tested only to start: a running loop goes on while the ship is visible, even if
    // the reference moves away. With a cap of 6, a distance of 40 and 6 enemies starts a loop; 7
    // enemies, or a distance of 15, does not.
    if (d < distance && !isSpawingStart && d > kMinDistance && underCap) {
      isSpawingStart = true;
      loop_ = StartCoroutine(Spawning());
    }
  } else if (isSpawingStart) {
    StopSpawning();
  }
  FeelGround();
}

void EnemySpawner::StopSpawning() {
  // The loop may be cut off in the middle of a drop, so its flag and glow are reset here, as it
  // will not get to do it.
  if (FlyingAIPathfinding* ship = ship_.get()) ship->isEnemyIntilize = false;
  ShowDropping(false);
  isSpawingStart = false;
  if (loop_) StopCoroutine(loop_);
  loop_ = {};
}

void EnemySpawner::FeelGround() {
  RaycastHit hit;
  // The ray follows the ship's own down, so it tilts with the ship.
  const Vector3 down = -transform()->Up();
  if (!Physics::Raycast(transform()->Position(), down, hit, kGroundRay, groundMask,
                        QueryTriggerInteraction::Ignore)) {
    return;
  }
  const Collider* ground = hit.collider.get();
  isGroundHit = ground != nullptr && ground->gameObject()->CompareTag(kGroundTag);
  groundPoint_ = hit.point;
}

void EnemySpawner::ShowDropping(bool dropping) {
  SetShown(spawningParticle, dropping);
  SetShown(fire, !dropping);
}

Coroutine EnemySpawner::Spawning() {
  for (;;) {
    // Checked once per round. The loop clears its own handle and flag on leaving, which lets
    // Update start a new one when there is room again.
    if (static_cast<int>(enemiesInScene.size()) > totalEnm_InScene) {
      isSpawingStart = false;
      loop_ = {};
      co_return;
    }
    if (FlyingAIPathfinding* ship = ship_.get()) ship->isEnemyIntilize = true;
    co_await WaitForSeconds{kHoldSeconds};
    ShowDropping(true);
    co_await WaitForSeconds{kGlowSeconds};
    // With no ground below, only the enemy is left out; the glow, the release and the rest still
    // take their time. A full round lasts 0.5 + 1 + 1 + 3 = 5.5 s with the default rest.
    if (isGroundHit) Drop();
    co_await WaitForSeconds{kReleaseSeconds};
    if (FlyingAIPathfinding* ship = ship_.get()) ship->isEnemyIntilize = false;
    ShowDropping(false);
    co_await WaitForSeconds{time};
  }
}

void EnemySpawner::Drop() {
  const GameObject* templ = enemy.get();
  if (templ == nullptr) {
    WarnOnce(kNoEnemy, "EnemySpawner on '" + gameObject()->name + "' has no enemy to drop");
    return;
  }
  // The robot walks the street, so it is let down, upright, to where the ray met the ground.
  Vector3 heading = transform()->Forward();
  heading.y = 0;
  // A ship pointing straight up or down has no level heading left, and a zero vector gives
  // LookRotation no direction, so identity is used.
  const Quaternion upright = heading.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(heading)
                                                            : Quaternion::identity();
  Instantiate(templ, groundPoint_, upright);
}

void EnemySpawner::WarnOnce(std::uint32_t bit, const std::string& line) {
  if ((warned_ & bit) != 0) return;
  warned_ |= bit;
  Debug::LogWarning(line);
}

}  // namespace iron
