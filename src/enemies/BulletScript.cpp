/*
 * Flies a shot after its mark and damages the enemy it touches. Aim stores the mark and raises
 * initializeTarget; the next Update hands it to GetTargetPosition, which sets the speed and starts
 * the flight, so movement begins one Update later. Touching an object tagged Enemy, or losing the
 * mark, ends in Remove.
 */
#include "enemies/BulletScript.h"

#include "enemies/AIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "world/AS_rotation.h"

namespace iron {

namespace {
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kAimPoint = "LookAt";
}  // namespace

// Clears a flight left over from the last use when a pooled shot is enabled again.
void BulletScript::OnEnable() { followTraget = false; }

void BulletScript::GetTargetPosition(Transform* refTarget, Vector3 refPos, std::int32_t damageValue) {
  damageToGive = damageValue;
  if (auto* spin = GetComponent<AS_rotation>()) spin->SetEnabled(true);
  tempPos = refPos;
  tempTarget = refTarget;
  const Transform* mark = tempEnemyTarget.get();
  // Update covers twice this distance per second, so a mark standing still is reached in about
  // half a second from any range: 10 units away gives 20 per second.
  moveSpeed = mark != nullptr ? Vector3::Distance(transform()->Position(), mark->Position()) : 0;
  followTraget = true;
}

void BulletScript::Aim(GameObject& target) {
  Transform* at = target.transform();
  Transform* point = at->Find(kAimPoint);
  tempTarget = at;
  tempEnemyTarget = point != nullptr ? point : at;
  initializeTarget = true;
}

void BulletScript::Update() {
  if (followTraget) {
    const Transform* mark = tempEnemyTarget.get();
    // Its mark is gone (killed by someone else): the shot has nothing left to find.
    if (mark == nullptr || !mark->gameObject()->ActiveInHierarchy()) {
      Remove();
      return;
    }
    transform()->SetPosition(Vector3::MoveTowards(transform()->Position(), mark->Position(),
                                                  moveSpeed * 2 * Time::DeltaTime()));
  }
  if (!initializeTarget) return;
  initializeTarget = false;
  const Transform* mark = tempEnemyTarget.get();
  GetTargetPosition(tempTarget.get(), mark != nullptr ? mark->Position() : transform()->Position(),
                    kLaunchDamage);
}

void BulletScript::OnTriggerEnter(Collider& other) {
  GameObject* struck = other.gameObject();
  if (!struck->CompareTag(kEnemyTag)) return;
  if (auto* agent = struck->GetComponentInParent<AIManager>()) agent->GetDamage(damageToGive, nullptr);
  Remove();
}

// A pooled shot is only deactivated, so its pool can use it again.
void BulletScript::Remove() {
  followTraget = false;
  if (pooled) {
    gameObject()->SetActive(false);
  } else {
    Destroy(gameObject());
  }
}

}  // namespace iron
