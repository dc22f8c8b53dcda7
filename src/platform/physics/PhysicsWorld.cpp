/*
 * Owns the Bullet world and the table of body records, and runs the fixed step. Records live in
 * reusable slots, and a generation tells a slot's present record from earlier ones. Changes mark
 * records dirty, and dirtyCount_ follows how many wait to be built. FixedStep first takes up
 * changed layer rules and gravity, then flushes, steps Bullet, writes results back and delivers.
 * Layer masks are kept per body for coarse tests, while the query helpers look at the single child
 * that was hit.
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

// ---- lifetime ----

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      settings_(Engine::Current().GetSystem<PhysicsSettings>()),
      native_(std::make_unique<Native>()) {
  layerVersion_ = settings_.layerCollisionsVersion;
  btDiscreteDynamicsWorld& world = native_->world;
  world.getPairCache()->setOverlapFilterCallback(&native_->filter);
  // Bullet sorts its overlapping pairs, so their order does not depend on how the pair cache
  // happens to store them.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Static colliders update their boxes when they move, not every step.
  world.setForceUpdateAllAabbs(false);
  // This copy is what FixedStep compares with the settings to notice a change.
  native_->gravity = settings_.gravity;
  world.setGravity(ToBt(native_->gravity));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& body : bodies_) {
    // Bullet holds plain pointers to its bodies, so they leave the world before the records that
    // own them are cleared.
    if (body && body->inWorld) native_->world.removeRigidBody(body->object.get());
  }
  bodies_.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::DynamicsWorld() { return native_->world; }

btRigidBody* PhysicsWorld::NativeBody(const Rigidbody& body) {
  Body* b = BodyOf(body);
  if (b == nullptr) return nullptr;
  // A dirty body is built on demand, so callers need not wait for the next step; a failed build
  // gives null.
  if (b->dirty && !BuildBody(*b)) return nullptr;
  return b->object.get();
}

std::size_t PhysicsWorld::BodyCount() const {
  return static_cast<std::size_t>(native_->world.getNumCollisionObjects());
}

PhysicsWorld::Body* PhysicsWorld::Slot(int index, std::uint32_t generation) const {
  if (index < 0 || index >= static_cast<int>(bodies_.size())) return nullptr;
  Body* b = bodies_[static_cast<std::size_t>(index)].get();
  // If slot 3 is freed at generation 7 and reused at generation 8, an old link (3, 7) gives null
  // instead of the new body.
  return b != nullptr && b->generation == generation ? b : nullptr;
}

PhysicsWorld::Body* PhysicsWorld::BodyOf(const Rigidbody& body) const {
  return Slot(body.link_.body, body.link_.generation);
}

PhysicsWorld::Body& PhysicsWorld::NewBody() {
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  auto& owned = bodies_[static_cast<std::size_t>(slot)];
  // Each record has its own allocation, so a Body reference stays valid when bodies_ grows.
  owned = std::make_unique<Body>();
  owned->slot = slot;
  owned->generation = ++generations_;
  // A new record is counted as waiting to be built, so its maker need not call MarkDirty.
  ++dirtyCount_;
  return *owned;
}

void PhysicsWorld::FreeBody(Body& body) {
  // Taken out first, while the record and its Bullet object still exist.
  ExtractBody(body);
  for (const auto& ref : body.colliders) {
    Collider* c = ref.get();
    // A collider whose link was already cleared or points to another record is left alone.
    if (c != nullptr && c->link_.body == body.slot && c->link_.generation == body.generation) {
      c->link_ = {};
    }
  }
  if (body.kind == BodyKind::Follower) {
    if (Rigidbody* rb = body.rigidbody.get()) {
      if (Body* leader = BodyOf(*rb)) std::erase(leader->followers, body.slot);
    }
  }
  if (body.dirty) --dirtyCount_;
  // Copied because reset() destroys the body; the caller's reference is dead after that.
  const int slot = body.slot;
  bodies_[static_cast<std::size_t>(slot)].reset();
  freeSlots_.push_back(slot);
}

void PhysicsWorld::MarkDirty(Body& body) {
  // Counting a body once keeps dirtyCount_ in step with FreeBody, which subtracts one for a dirty
  // record.
  if (body.dirty) return;
  body.dirty = true;
  ++dirtyCount_;
}

// ---- the step ----

void PhysicsWorld::RefreshLayerFilter(Body& b) {
  b.layerBits = 0;
  b.collidesWith = 0;
  // The masks join all the body's layers: layers 0 and 3 give layerBits 1 | 8 = 9, and
  // collidesWith holds what either layer's row allows. A layer must lie between 0 and 31 for the
  // shift.
  for (const int layer : b.layers) {
    b.layerBits |= 1u << layer;
    b.collidesWith |= settings_.layerCollisions[static_cast<std::size_t>(layer)];
  }
  // Kept on Bullet's own object too, which a query has in hand without reaching the body.
  if (b.object != nullptr) b.object->setUserIndex3(static_cast<int>(b.layerBits));
}

// Bullet asks the pair filter only when two boxes start to overlap: a body whose filter
// changed has its pairs found again.
void PhysicsWorld::RefilterBody(Body& b) {
  const std::uint32_t bits = b.layerBits;
  const std::uint32_t with = b.collidesWith;
  RefreshLayerFilter(b);
  // Equal masks leave the pairs as they are, and a body outside the world has no pairs to find
  // again.
  if ((bits == b.layerBits && with == b.collidesWith) || !b.inWorld) return;
  native_->world.refreshBroadphaseProxy(b.object.get());
  // A body at rest on what it no longer meets must wake to fall.
  b.object->activate(true);
}

void PhysicsWorld::FixedStep(float dt) {
  if (layerVersion_ != settings_.layerCollisionsVersion) {
    layerVersion_ = settings_.layerCollisionsVersion;
    for (auto& body : bodies_) {
      if (body) RefilterBody(*body);
    }
  }
  const Vector3 gravity = settings_.gravity;
  // A gravity that is not finite is ignored, and the last good one stays in force.
  if (!(gravity == native_->gravity) && gravity.IsFinite()) {
    native_->gravity = gravity;
    native_->world.setGravity(ToBt(gravity));
    for (auto& body : bodies_) {
      if (body) ApplyMotion(*body);
    }
  }
  Flush();
  SyncIn();
  // With zero substeps Bullet advances once by the full dt and carries no leftover time into the
  // next call.
  native_->world.stepSimulation(dt, 0, dt);
  WriteBack();
  GatherPairs();
  Deliver();
}

// ---- layers ----

void PhysicsWorld::LayerChanged(GameObject& object) {
  for (Collider* c : object.GetComponents<Collider>()) {
    Body* b = Slot(c->link_.body, c->link_.generation);
    if (b == nullptr) continue;
    // Attach adds to colliders but not to layers, so the lengths can differ and both bound the
    // loop.
    for (std::size_t i = 0; i < b->colliders.size() && i < b->layers.size(); ++i) {
      if (b->colliders[i].get() == c) b->layers[i] = object.Layer();
    }
    RefilterBody(*b);
  }
}

// ---- what queries read ----

// Layers are read now, so an object that changed layer is seen on its new one.
const PhysicsWorld::Body* PhysicsWorld::QueriedBody(const btCollisionObject* object, int shape,
                                                    const Query& query) {
  const Body* b = BodyFrom(object);
  // A null result makes the query callbacks treat the object as not hit.
  if (b == nullptr || !b->touches || (b->trigger && !query.hitTriggers)) return nullptr;
  if (!b->OnLayers(b->Child(shape), query.layerMask)) return nullptr;
  return b;
}

bool PhysicsWorld::QueriedLayersMeet(const btCollisionObject* object, const Query& query) {
  // Objects that others add (a vehicle's parts) have no body and are tested as before.
  if (object == nullptr || object->getUserPointer() == nullptr) return true;
  // Any shared bit passes: bits 9 with mask 8 gives 8, with mask 4 gives 0. Since 9 covers the
  // whole body, QueriedBody still checks the layer of the child hit.
  return (object->getUserIndex3() & query.layerMask) != 0;
}

int PhysicsWorld::QueriedChild(const Body& body, int shape) { return body.Child(shape); }

Collider* PhysicsWorld::QueriedCollider(const Body& body, int child) {
  return body.ColliderAt(child);
}

void PhysicsWorld::QueriedOwners(const Body& body, int child, RaycastHit& hit) {
  // Without a compound the body has a single shape, so its collider is at index 0 whatever child
  // was reported.
  const std::size_t at = body.compound != nullptr ? static_cast<std::size_t>(child) : 0;
  hit.collider = at < body.colliders.size() ? body.colliders[at] : Ref<Collider>();
  hit.rigidbody = body.rigidbody;
  // A trigger that follows a rigid body has its own transform as owner; a hit names the body's.
  if (body.kind != BodyKind::Follower) {
    hit.transform = body.owner;
    return;
  }
  Rigidbody* rb = body.rigidbody.get();
  hit.transform = rb != nullptr ? Ref<Transform>(rb->transform()) : body.owner;
}

}  // namespace iron
