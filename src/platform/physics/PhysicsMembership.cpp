/*
 * Decides which body record holds each collider's shape as colliders and rigid bodies come, go and
 * change. A solid collider joins the record of the nearest usable rigid body at or above it; a
 * trigger below one gets a follower record of its own, and a collider with none above gets a
 * static record. Attach and Detach make these moves and the other methods combine them. Links
 * store a slot and a generation, which ties a collider or rigid body to one particular record.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/CallinGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

using physics::BodyFrom;
using physics::BodyKind;
using physics::ChildPose;
using physics::Key;
using physics::Near;

// ---- membership ----

Rigidbody* PhysicsWorld::OwnerOf(const Collider& collider) const {
  for (Transform* t = collider.transform(); t != nullptr; t = t->Parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    // A rigid body that is disabled or has no record yet is passed over, so the collider falls to
    // the next one up.
    if (rb != nullptr && rb->IsActiveAndEnabled() && BodyOf(*rb) != nullptr) return rb;
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& collider) {
  std::unique_ptr<btCollisionShape> shape = collider.BuildShape(collider.transform()->LossyScale());
  if (shape == nullptr) return;
  Rigidbody* rb = OwnerOf(collider);
  if (rb != nullptr && !collider.IsTrigger()) {
    Body& b = *BodyOf(*rb);
    // Colliders, shapes and scales run in parallel: index i means the same collider in each, so
    // they grow and shrink together.
    b.colliders.emplace_back(&collider);
    b.shapes.push_back(std::move(shape));
    b.scales.push_back(collider.transform()->LossyScale());
    MarkDirty(b);
    collider.link_.body = b.slot;
    collider.link_.generation = b.generation;
    return;
  }
  Body& b = NewBody();
  b.kind = rb != nullptr ? BodyKind::Follower : BodyKind::Static;
  b.rigidbody = rb;
  b.rigidbodyKey = rb != nullptr ? Key(rb->Handle()) : 0;
  b.owner = collider.transform();
  b.trigger = collider.IsTrigger();
  b.colliders.emplace_back(&collider);
  b.shapes.push_back(std::move(shape));
  b.scales.push_back(collider.transform()->LossyScale());
  // The leader lists its followers' slots so that RemoveRigidbody can find them; FreeBody takes
  // the slot out again.
  if (rb != nullptr) BodyOf(*rb)->followers.push_back(b.slot);
  collider.link_.body = b.slot;
  collider.link_.generation = b.generation;
}

void PhysicsWorld::Detach(Collider& collider) {
  Body* b = Slot(collider.link_.body, collider.link_.generation);
  collider.link_ = {};
  if (b == nullptr) return;
  // Attach gives these kinds a single collider, so the whole record goes with it.
  if (b->kind == BodyKind::Static || b->kind == BodyKind::Follower) {
    FreeBody(*b);
    return;
  }
  // The compound and the Bullet body point at the shape about to go.
  ExtractBody(*b);
  if (b->object != nullptr) b->object->setCollisionShape(&native_->empty);
  b->compound.reset();
  // With colliders A, B and C, detaching B erases index 1 from each list, and C moves down to
  // index 1.
  for (std::size_t i = 0; i < b->colliders.size(); ++i) {
    if (b->colliders[i].get() != &collider) continue;
    b->colliders.erase(b->colliders.begin() + static_cast<std::ptrdiff_t>(i));
    b->shapes.erase(b->shapes.begin() + static_cast<std::ptrdiff_t>(i));
    b->scales.erase(b->scales.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  MarkDirty(*b);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.InWorld()) return;
  Attach(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  QueueExitsOf(collider);
  Detach(collider);
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
  Detach(collider);
  DeliverPendingExitsOf(collider);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  // Attaching anew builds the shape again and repeats the owner search, so a changed trigger flag
  // can move the collider between a shared record and its own.
  Detach(collider);
  Attach(collider);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
  if (BodyOf(rb) != nullptr) return;
  Body& b = NewBody();
  b.kind = rb.IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
  b.rigidbody = &rb;
  b.rigidbodyKey = Key(rb.Handle());
  b.owner = rb.transform();
  // The link must be set before the loop below, because OwnerOf skips a rigid body without a
  // record.
  rb.link_.body = b.slot;
  rb.link_.generation = b.generation;
  // Colliders below that were static, or belonged to a body further up, move into this one.
  for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
    // A collider with another usable rigid body nearer to it stays with that one.
    if (!c->InWorld() || OwnerOf(*c) != &rb) continue;
    Detach(*c);
    Attach(*c);
  }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
  Body* b = BodyOf(rb);
  if (b == nullptr) return;
  if (b->object != nullptr && b->kind == BodyKind::Dynamic) {
    rb.velocity_ = FromBt(b->object->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->object->getAngularVelocity());
  }
  std::vector<Ref<Collider>> released = b->colliders;
  // Freeing a follower erases its slot from b->followers, so the loop runs over a copy.
  for (int slot : std::vector<int>(b->followers)) {
    Body* follower = bodies_[static_cast<std::size_t>(slot)].get();
    if (follower == nullptr) continue;
    released.insert(released.end(), follower->colliders.begin(), follower->colliders.end());
    FreeBody(*follower);
  }
  FreeBody(*b);
  rb.link_ = {};
  // What stays live falls to the next body up, or becomes static.
  for (const auto& ref : released) {
    Collider* c = ref.get();
    // BodyOf no longer finds a record for rb here, so OwnerOf walks past it.
    if (c != nullptr && c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) Attach(*c);
  }
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rb, bool rebuild) {
  Body* b = BodyOf(rb);
  if (b == nullptr) return;
  if (rebuild) {
    b->kind = rb.IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    MarkDirty(*b);
    return;
  }
  if (!b->dirty) ApplyMotion(*b);
}

}  // namespace iron
