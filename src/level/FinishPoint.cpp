#include "level/FinishPoint.h"

#include "core/GameManager.h"
#include "core/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace iron {

namespace {

// The player's body may be a compound: its colliders sit on children of the tagged object.
bool IsPlayer(const Collider& other) {
  if (other.CompareTag(Tags::playerTag)) return true;
  const Rigidbody* body = other.attachedRigidbody();
  return body != nullptr && body->CompareTag(Tags::playerTag);
}

}  // namespace

void FinishPoint::OnTriggerEnter(Collider& other) {
  if (reported_ || !IsPlayer(other)) return;
  reported_ = true;
  GameManager::Instance().TaskComplete();
}

}  // namespace iron
