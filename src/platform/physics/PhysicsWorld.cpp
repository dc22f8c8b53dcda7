#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/CallinGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

enum class BodyKind { Dynamic, Kinematic, Static, Follower };

// Where a collider's shape sits in the frame of the transform its body follows (position in
// metres, unscaled), and the world scale its shape was built for.
struct ChildPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

constexpr float kStep = 0.02f;
// Bullet's defaults stop a ball rolling slower than 0.8 m/s; a game wants slow rolls to finish.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

std::uint64_t Key(ObjectHandle h) {
  return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}

bool Near(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
bool Near(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1 - 1e-7f; }

// Drag as a share of velocity lost per second, matched so that one fixed step keeps
// 1 / (1 + drag * step) of it.
float DampingFor(float drag) {
  if (drag <= 0) return 0;
  const float kept = std::pow(1.0f / (1.0f + drag * kStep), 1.0f / kStep);
  return std::clamp(1.0f - kept, 0.0f, 1.0f);
}

btVector3 Factors(int constraints, int firstFlag) {
  return btVector3(constraints & firstFlag ? 0.0f : 1.0f,
                   constraints & (firstFlag << 1) ? 0.0f : 1.0f,
                   constraints & (firstFlag << 2) ? 0.0f : 1.0f);
}

}  // namespace

struct PhysicsWorld::Body {
  int slot = -1;
  std::uint32_t generation = 0;
  BodyKind kind = BodyKind::Static;
  Ref<Rigidbody> rigidbody;  // the body's own (dynamic, kinematic) or the one it follows
  std::uint64_t rigidbodyKey = 0;
  Ref<Transform> owner;  // the transform whose pose the body takes
  std::vector<Ref<Collider>> colliders;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<Vector3> scales;  // the world scale each shape was built for
  std::vector<int> layers;      // each collider's object's layer, kept by LayerChanged
  std::int32_t layerBits = 0;   // the same as one mask, for queries that skip whole bodies
  std::vector<ChildPose> poses;
  std::vector<int> followers;  // trigger bodies that follow this rigid body
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  Vector3 centerOfMass;  // in the owner's frame
  bool touches = false;  // false for a rigid body without solid colliders
  bool trigger = false;
  bool dirty = true;
  bool inWorld = false;
  Vector3 stepVelocity;
  std::uint64_t heardAt = 0;  // the contact gathering that last asked whether scripts listen
  bool hears = false;
  Vector3 goodPosition;
  Quaternion goodRotation;

  bool Moving() const { return kind == BodyKind::Dynamic; }
  bool HasRigidbody() const { return rigidbodyKey != 0; }
  int Child(int index) const { return compound != nullptr ? index : 0; }
  bool OnLayers(int child, std::int32_t mask) const {
    return child >= 0 && child < static_cast<int>(layers.size()) &&
           (mask & (1 << layers[static_cast<std::size_t>(child)])) != 0;
  }
  Collider* ColliderAt(int child) const {
    if (compound == nullptr) return colliders.empty() ? nullptr : colliders.front().get();
    if (child < 0 || child >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[static_cast<std::size_t>(child)].get();
  }
};

namespace {

bool HasScripts(const GameObject& go) {
  for (const auto& c : go.Components()) {
    if (c->type().isScript) return true;
  }
  return false;
}

// Whether the call-ins of a collider's side reach any script: those of its object and of its
// body's object. Pairs nobody hears about are tracked but cost no events.
bool Listens(const Collider& collider, const PhysicsWorld::Body& body);

// Overlapping, or pushed apart by this step: Bullet stops a body at the surface before it
// sinks in, so the step of an impact shows a push, not yet an overlap.
bool Touching(const btManifoldPoint& point) {
  return point.getDistance() < 0 || point.getAppliedImpulse() > 0;
}

PhysicsWorld::Body* BodyFrom(const btCollisionObject* object) {
  return object != nullptr ? static_cast<PhysicsWorld::Body*>(object->getUserPointer()) : nullptr;
}

// Which pairs of bodies Bullet should test at all; everything else never makes a contact.
bool MayTouch(const PhysicsWorld::Body& a, const PhysicsWorld::Body& b) {
  if (!a.touches || !b.touches) return false;
  // Contacts are reported only when a rigid body takes part.
  if (!a.HasRigidbody() && !b.HasRigidbody()) return false;
  // A body never touches its own triggers.
  if (a.rigidbodyKey == b.rigidbodyKey) return false;
  if (a.trigger || b.trigger) return true;
  // Bodies that nothing pushes (static, kinematic) have no collisions among themselves.
  return a.Moving() || b.Moving();
}

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = BodyFrom(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const auto* b = BodyFrom(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a == nullptr || b == nullptr) {
      // Objects that others add (a vehicle's parts) filter as Bullet does by default.
      return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
             (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
    return MayTouch(*a, *b);
  }
};

}  // namespace

namespace {

bool Listens(const Collider& collider, const PhysicsWorld::Body& body) {
  const GameObject* go = collider.gameObject();
  if (HasScripts(*go)) return true;
  const Rigidbody* rb = body.HasRigidbody() ? body.rigidbody.get() : nullptr;
  return rb != nullptr && rb->gameObject() != go && HasScripts(*rb->gameObject());
}

}  // namespace

struct PhysicsWorld::Native {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  btEmptyShape empty;
  Vector3 gravity;
};

struct PhysicsWorld::Pair {
  std::uint64_t keyA = 0, keyB = 0;  // collider handles, keyA < keyB
  Ref<Collider> a, b;
  bool trigger = false;
  bool announced = false;  // its Enter has gone out
  std::uint32_t contactBegin = 0, contactCount = 0;
  Vector3 velocityA, velocityB;
  bool operator<(const Pair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
  bool SameAs(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

struct PhysicsWorld::ContactRecord {
  Vector3 point;
  Vector3 normal;  // towards the pair's collider a
  float separation = 0;
  float impulse = 0;
};

struct PhysicsWorld::ContactEvent {
  enum Kind { Enter, Stay, Exit } kind = Enter;
  Pair pair;
};

// ---- lifetime ----

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), native_(std::make_unique<Native>()) {
  btDiscreteDynamicsWorld& world = native_->world;
  world.getPairCache()->setOverlapFilterCallback(&native_->filter);
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Static colliders update their boxes when they move, not every step.
  world.setForceUpdateAllAabbs(false);
  native_->gravity = Engine::Current().GetSystem<PhysicsSettings>().gravity;
  world.setGravity(ToBt(native_->gravity));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& body : bodies_) {
    if (body && body->inWorld) native_->world.removeRigidBody(body->object.get());
  }
  bodies_.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::DynamicsWorld() { return native_->world; }

btRigidBody* PhysicsWorld::NativeBody(const Rigidbody& body) {
  Body* b = BodyOf(body);
  if (b == nullptr) return nullptr;
  if (b->dirty && !BuildBody(*b)) return nullptr;
  return b->object.get();
}

std::size_t PhysicsWorld::BodyCount() const {
  return static_cast<std::size_t>(native_->world.getNumCollisionObjects());
}

PhysicsWorld::Body* PhysicsWorld::Slot(int index, std::uint32_t generation) const {
  if (index < 0 || index >= static_cast<int>(bodies_.size())) return nullptr;
  Body* b = bodies_[static_cast<std::size_t>(index)].get();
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
  owned = std::make_unique<Body>();
  owned->slot = slot;
  owned->generation = ++generations_;
  ++dirtyCount_;
  return *owned;
}

void PhysicsWorld::FreeBody(Body& body) {
  ExtractBody(body);
  for (const auto& ref : body.colliders) {
    Collider* c = ref.get();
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
  const int slot = body.slot;
  bodies_[static_cast<std::size_t>(slot)].reset();
  freeSlots_.push_back(slot);
}

void PhysicsWorld::MarkDirty(Body& body) {
  if (body.dirty) return;
  body.dirty = true;
  ++dirtyCount_;
}

// ---- building bodies ----

namespace {

ChildPose PoseIn(const Transform& owner, const Collider& collider) {
  const Transform& t = *collider.transform();
  const Quaternion inverse = Quaternion::Inverse(owner.Rotation());
  return {inverse * (t.TransformPoint(collider.Center()) - owner.Position()),
          (inverse * t.Rotation()).Normalized(), t.LossyScale()};
}

// The middle of a shape in its own frame and a weight for it, for the centre of mass.
void MassCentre(const btCollisionShape& shape, Vector3& centre, float& weight) {
  btVector3 lo, hi;
  btTransform identity;
  identity.setIdentity();
  shape.getAabb(identity, lo, hi);
  centre = FromBt((lo + hi) * 0.5f);
  const btVector3 size = hi - lo;
  weight = std::max(size.x() * size.y() * size.z(), 1e-6f);
}

}  // namespace

// Shapes follow the scale their collider has now; one that can no longer be built leaves.
void PhysicsWorld::RefreshShapes(Body& b) {
  for (std::size_t i = 0; i < b.colliders.size();) {
    Collider& c = *b.colliders[i];
    const Vector3 scale = c.transform()->LossyScale();
    if (Near(scale, b.scales[i])) {
      ++i;
      continue;
    }
    if (auto shape = c.BuildShape(scale)) {
      b.shapes[i] = std::move(shape);
      b.scales[i] = scale;
      ++i;
      continue;
    }
    c.link_ = {};
    const auto at = static_cast<std::ptrdiff_t>(i);
    b.colliders.erase(b.colliders.begin() + at);
    b.shapes.erase(b.shapes.begin() + at);
    b.scales.erase(b.scales.begin() + at);
  }
}

bool PhysicsWorld::BuildBody(Body& b) {
  if (b.dirty) {
    b.dirty = false;
    --dirtyCount_;
  }
  Transform* owner = b.owner.get();
  Rigidbody* rb = b.rigidbody.get();
  if (owner == nullptr) return false;
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (b.object != nullptr) {
    linear = b.object->getLinearVelocity();
    angular = b.object->getAngularVelocity();
  } else if (b.Moving() && rb != nullptr) {
    linear = ToBt(rb->velocity_);
    angular = ToBt(rb->angularVelocity_);
  }
  ExtractBody(b);
  if (b.object != nullptr) b.object->setCollisionShape(&native_->empty);
  b.compound.reset();
  RefreshShapes(b);
  if (b.colliders.empty() && (b.kind == BodyKind::Static || b.kind == BodyKind::Follower)) {
    FreeBody(b);
    return false;
  }

  b.poses.clear();
  b.layers.clear();
  b.layerBits = 0;
  for (const auto& c : b.colliders) {
    b.layers.push_back(c->gameObject()->Layer());
    b.layerBits |= 1 << b.layers.back();
  }
  Vector3 weighted;
  float total = 0;
  std::vector<Vector3> centres;
  for (std::size_t i = 0; i < b.colliders.size(); ++i) {
    b.poses.push_back(PoseIn(*owner, *b.colliders[i]));
    Vector3 centre;
    float weight;
    MassCentre(*b.shapes[i], centre, weight);
    centre = b.poses[i].position + b.poses[i].rotation * centre;
    weighted += centre * weight;
    total += weight;
    b.colliders[i]->link_.child = static_cast<int>(i);
  }
  b.centerOfMass = total > 0 ? weighted / total : Vector3::zero();
  b.touches = !b.shapes.empty();

  btCollisionShape* shape = &native_->empty;
  if (b.shapes.size() == 1 && Near(b.poses[0].rotation, Quaternion::identity()) &&
      Near(b.poses[0].position, b.centerOfMass)) {
    shape = b.shapes[0].get();
    b.colliders[0]->link_.child = -1;
  } else if (!b.shapes.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapes.size()));
    for (std::size_t i = 0; i < b.shapes.size(); ++i) {
      b.compound->addChildShape(ToBt(b.poses[i].position - b.centerOfMass, b.poses[i].rotation),
                                b.shapes[i].get());
    }
    shape = b.compound.get();
  }

  const bool dynamic = b.kind == BodyKind::Dynamic;
  const float mass = dynamic && rb != nullptr ? rb->mass_ : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    if (b.touches) {
      shape->calculateLocalInertia(mass, inertia);
    } else {
      // Without a shape of its own the body spins like a ball half a metre across.
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
  }
  if (b.object == nullptr) {
    b.object = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    b.object->setUserPointer(&b);
  } else {
    b.object->setCollisionShape(shape);
    b.object->setMassProps(mass, inertia);
  }
  btRigidBody& object = *b.object;
  // Kept on Bullet's own object too, which a query has in hand without reaching the body.
  object.setUserIndex3(b.layerBits);
  int flags = object.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (b.kind == BodyKind::Kinematic || b.kind == BodyKind::Follower) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  if (b.trigger || !b.touches) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  object.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (b.kind == BodyKind::Kinematic || b.kind == BodyKind::Follower) {
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object.forceActivationState(ACTIVE_TAG);
  }
  const btTransform pose = ToBt(owner->Position(), owner->Rotation()) *
                           btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  b.goodPosition = owner->Position();
  b.goodRotation = owner->Rotation();
  ApplyMotion(b);
  if (dynamic) {
    object.setLinearVelocity(linear * object.getLinearFactor());
    object.setAngularVelocity(angular * object.getAngularFactor());
  } else {
    object.setLinearVelocity(btVector3(0, 0, 0));
    object.setAngularVelocity(btVector3(0, 0, 0));
  }
  InsertBody(b);
  return true;
}

// Mass, drag, gravity and constraints of a rigid body, which need no rebuild.
void PhysicsWorld::ApplyMotion(Body& b) {
  Rigidbody* rb = b.rigidbody.get();
  if (b.object == nullptr || rb == nullptr || b.kind != BodyKind::Dynamic) {
    if (b.object != nullptr) b.object->setGravity(btVector3(0, 0, 0));
    return;
  }
  btRigidBody& object = *b.object;
  if (object.getInvMass() > 0 && std::fabs(1 / object.getInvMass() - rb->mass_) > 1e-6f) {
    btVector3 inertia(1, 1, 1);
    if (b.touches) {
      object.getCollisionShape()->calculateLocalInertia(rb->mass_, inertia);
    } else {
      inertia *= 0.1f * rb->mass_;
    }
    object.setMassProps(rb->mass_, inertia);
  }
  object.setDamping(DampingFor(rb->drag_), DampingFor(rb->angularDrag_));
  object.setGravity(rb->useGravity_ ? ToBt(native_->gravity) : btVector3(0, 0, 0));
  object.setLinearFactor(Factors(rb->constraints_, RigidbodyConstraints::FreezePositionX));
  object.setAngularFactor(Factors(rb->constraints_, RigidbodyConstraints::FreezeRotationX));
  object.setLinearVelocity(object.getLinearVelocity() * object.getLinearFactor());
  object.setAngularVelocity(object.getAngularVelocity() * object.getAngularFactor());
  object.updateInertiaTensor();
}

void PhysicsWorld::InsertBody(Body& b) {
  if (b.inWorld || b.object == nullptr) return;
  // The group tells queries (ours and a vehicle's wheel rays) what a proxy is without reaching
  // into the body behind it.
  int group = btBroadphaseProxy::DefaultFilter;
  if (b.trigger) group |= btBroadphaseProxy::SensorTrigger;
  if (!b.touches) group |= kShapelessGroup;
  native_->world.addRigidBody(b.object.get(), group, btBroadphaseProxy::AllFilter);
  // Bullet sets gravity on the way in; ours is per body.
  ApplyMotion(b);
  b.inWorld = true;
}

void PhysicsWorld::ExtractBody(Body& b) {
  if (!b.inWorld) return;
  native_->world.removeRigidBody(b.object.get());
  b.inWorld = false;
}

void PhysicsWorld::Flush() {
  if (dirtyCount_ == 0) return;
  for (auto& body : bodies_) {
    if (body && body->dirty) BuildBody(*body);
  }
}

// ---- membership ----

Rigidbody* PhysicsWorld::OwnerOf(const Collider& collider) const {
  for (Transform* t = collider.transform(); t != nullptr; t = t->Parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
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
  if (rb != nullptr) BodyOf(*rb)->followers.push_back(b.slot);
  collider.link_.body = b.slot;
  collider.link_.generation = b.generation;
}

void PhysicsWorld::Detach(Collider& collider) {
  Body* b = Slot(collider.link_.body, collider.link_.generation);
  collider.link_ = {};
  if (b == nullptr) return;
  if (b->kind == BodyKind::Static || b->kind == BodyKind::Follower) {
    FreeBody(*b);
    return;
  }
  // The compound and the Bullet body point at the shape about to go.
  ExtractBody(*b);
  if (b->object != nullptr) b->object->setCollisionShape(&native_->empty);
  b->compound.reset();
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
  rb.link_.body = b.slot;
  rb.link_.generation = b.generation;
  // Colliders below that were static, or belonged to a body further up, move into this one.
  for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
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

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
  const Vector3 gravity = Engine::Current().GetSystem<PhysicsSettings>().gravity;
  if (!(gravity == native_->gravity) && gravity.IsFinite()) {
    native_->gravity = gravity;
    native_->world.setGravity(ToBt(gravity));
    for (auto& body : bodies_) {
      if (body) ApplyMotion(*body);
    }
  }
  Flush();
  SyncIn();
  native_->world.stepSimulation(dt, 0, dt);
  WriteBack();
  GatherPairs();
  Deliver();
}

void PhysicsWorld::SyncIn() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (Body* b = bodies_[i].get()) SyncBody(*b);
  }
  for (const auto& ref : caughtUp_) {
    if (Transform* t = ref.get()) t->hasChanged = false;
  }
  caughtUp_.clear();
}

void PhysicsWorld::Place(Body& b, Vector3 position, Quaternion rotation, bool teleport) {
  btRigidBody& object = *b.object;
  const btTransform pose =
      ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
  b.goodPosition = position;
  b.goodRotation = rotation;
  // A static collider's box in the broadphase is redone only when it really moved.
  if (b.kind == BodyKind::Static && pose == object.getWorldTransform()) return;
  object.setWorldTransform(pose);
  if (teleport) {
    object.setInterpolationWorldTransform(pose);
    if (b.kind == BodyKind::Dynamic) object.activate(true);
  }
  if (b.kind == BodyKind::Static && b.inWorld) native_->world.updateSingleAabb(&object);
}

// True when a collider moved against the transform its body follows (or was rescaled).
bool PhysicsWorld::ChildMoved(Body& b, std::size_t i) {
  Collider* c = b.colliders[i].get();
  if (c == nullptr || !c->transform()->hasChanged) return false;
  caughtUp_.emplace_back(c->transform());
  const ChildPose now = PoseIn(*b.owner, *c);
  const ChildPose& was = b.poses[i];
  return !Near(now.position, was.position) || !Near(now.rotation, was.rotation) ||
         !Near(now.scale, was.scale);
}

void PhysicsWorld::SyncBody(Body& b) {
  Transform* owner = b.owner.get();
  if (owner == nullptr || b.object == nullptr || !b.inWorld) return;
  Rigidbody* rb = b.rigidbody.get();
  btRigidBody& object = *b.object;
  switch (b.kind) {
    case BodyKind::Dynamic:
    case BodyKind::Kinematic: {
      Rigidbody::Link& link = rb->link_;
      const bool moved = link.movePosition || link.moveRotation;
      if (moved) {
        owner->SetPositionAndRotation(link.movePosition ? link.targetPosition : owner->Position(),
                                      link.moveRotation ? link.targetRotation : owner->Rotation());
        link.movePosition = link.moveRotation = false;
      }
      if (moved || owner->hasChanged) {
        Place(b, owner->Position(), owner->Rotation(), b.kind == BodyKind::Dynamic);
        caughtUp_.emplace_back(owner);
      }
      bool rebuild = false;
      for (std::size_t i = 0; i < b.colliders.size(); ++i) {
        if (b.colliders[i]->transform() != owner && ChildMoved(b, i)) rebuild = true;
      }
      if (rebuild) BuildBody(b);
      if (b.kind == BodyKind::Dynamic) {
        CapSpin(b);
        b.stepVelocity = FromBt(object.getLinearVelocity());
      }
      break;
    }
    case BodyKind::Static:
      if (!owner->hasChanged) break;
      caughtUp_.emplace_back(owner);
      if (!Near(owner->LossyScale(), b.scales[0])) {
        BuildBody(b);
        break;
      }
      Place(b, owner->Position(), owner->Rotation(), true);
      break;
    case BodyKind::Follower:
      // Triggers riding on a body move with it every step; the body's own write-back has
      // already cleared the flag on a shared transform.
      Place(b, owner->Position(), owner->Rotation(), false);
      break;
  }
}

void PhysicsWorld::CapSpin(Body& b) {
  const float cap = b.rigidbody->maxAngularVelocity_;
  const btVector3 spin = b.object->getAngularVelocity();
  const float length = spin.length();
  if (length > cap) b.object->setAngularVelocity(spin * (cap / length));
}

void PhysicsWorld::WriteBack() {
  for (auto& owned : bodies_) {
    Body* b = owned.get();
    if (b == nullptr || b->kind != BodyKind::Dynamic || !b->inWorld || !b->object->isActive()) {
      continue;
    }
    Transform* owner = b->owner.get();
    if (owner == nullptr) continue;
    btRigidBody& object = *b->object;
    const btTransform& pose = object.getWorldTransform();
    const Quaternion rotation = FromBt(pose.getRotation());
    const Vector3 position = FromBt(pose.getOrigin()) - rotation * b->centerOfMass;
    if (!position.IsFinite() || !rotation.IsFinite() ||
        !FromBt(object.getLinearVelocity()).IsFinite() ||
        !FromBt(object.getAngularVelocity()).IsFinite()) {
      Recover(*b, position);
      continue;
    }
    CapSpin(*b);
    owner->SetPositionAndRotation(position, rotation);
    owner->hasChanged = false;
    for (const auto& ref : b->colliders) {
      if (Collider* c = ref.get()) c->transform()->hasChanged = false;
    }
    b->goodPosition = position;
    b->goodRotation = rotation;
  }
}

void PhysicsWorld::Recover(Body& b, Vector3 bad) {
  Debug::LogWarning("Rigidbody on '" + b.owner->name() + "': the step gave position " + Text(bad) +
                    "; back to " + Text(b.goodPosition) + " at rest");
  Place(b, b.goodPosition, b.goodRotation, true);
  b.object->setLinearVelocity(btVector3(0, 0, 0));
  b.object->setAngularVelocity(btVector3(0, 0, 0));
  b.object->clearForces();
}

// ---- contacts ----

void PhysicsWorld::GatherPairs() {
  scratch_.clear();
  contacts_.clear();
  ++gatherStamp_;
  btCollisionDispatcher& dispatcher = native_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) AddPair(*dispatcher.getManifoldByIndexInternal(m));
  std::sort(scratch_.begin(), scratch_.end());
  MergeDuplicates();
}

// Whether a body's side of a pair reaches any script; asked once per step for a body of one
// collider (the ground meets every crate on it).
bool PhysicsWorld::Hears(Body& body, const Collider& collider) const {
  if (body.compound != nullptr) return Listens(collider, body);
  if (body.heardAt != gatherStamp_) {
    body.heardAt = gatherStamp_;
    body.hears = Listens(collider, body);
  }
  return body.hears;
}

void PhysicsWorld::AddPair(const btPersistentManifold& manifold) {
  const int points = manifold.getNumContacts();
  if (points == 0) return;
  int first = 0;
  while (first < points && !Touching(manifold.getContactPoint(first))) ++first;
  // A resting contact hovers around zero distance; once touching, a pair keeps touching for
  // as long as Bullet keeps its points, so it does not flicker out and in again.
  const bool lingering = first == points;
  if (lingering) first = 0;
  Body* b0 = BodyFrom(manifold.getBody0());
  Body* b1 = BodyFrom(manifold.getBody1());
  if (b0 == nullptr || b1 == nullptr) return;
  const btManifoldPoint& at = manifold.getContactPoint(first);
  Collider* c0 = b0->ColliderAt(at.m_index0);
  Collider* c1 = b1->ColliderAt(at.m_index1);
  if (c0 == nullptr || c1 == nullptr) return;
  // Pairs that no script hears about are not tracked: should one start listening, its first
  // step of touching is an Enter.
  if (!Hears(*b0, *c0) && !Hears(*b1, *c1)) return;
  const bool swap = Key(c1->Handle()) < Key(c0->Handle());
  Pair pair;
  pair.a = swap ? c1 : c0;
  pair.b = swap ? c0 : c1;
  pair.keyA = Key(pair.a.Handle());
  pair.keyB = Key(pair.b.Handle());
  pair.trigger = b0->trigger || b1->trigger;
  if (lingering && FindPair(pair) == nullptr) return;
  const Body& bodyA = swap ? *b1 : *b0;
  const Body& bodyB = swap ? *b0 : *b1;
  pair.velocityA = bodyA.Moving() ? bodyA.stepVelocity : FromBt(bodyA.object->getLinearVelocity());
  pair.velocityB = bodyB.Moving() ? bodyB.stepVelocity : FromBt(bodyB.object->getLinearVelocity());
  pair.contactBegin = static_cast<std::uint32_t>(contacts_.size());
  if (!pair.trigger) {
    for (int p = first; p < points; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (!lingering && !Touching(point)) continue;
      // Bullet's normal points from body 1 to body 0.
      const Vector3 normal = FromBt(point.m_normalWorldOnB);
      contacts_.push_back({FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f),
                           swap ? -normal : normal, point.getDistance(),
                           point.getAppliedImpulse()});
    }
  }
  pair.contactCount = static_cast<std::uint32_t>(contacts_.size()) - pair.contactBegin;
  scratch_.push_back(std::move(pair));
}

// Two manifolds can join the same two colliders; their points then belong to one pair.
void PhysicsWorld::MergeDuplicates() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    if (out > 0 && scratch_[out - 1].SameAs(scratch_[i])) {
      Pair& into = scratch_[out - 1];
      const Pair& from = scratch_[i];
      if (into.contactBegin + into.contactCount != from.contactBegin) {
        const std::uint32_t begin = static_cast<std::uint32_t>(contacts_.size());
        for (std::uint32_t k = 0; k < into.contactCount; ++k) {
          contacts_.push_back(contacts_[into.contactBegin + k]);
        }
        for (std::uint32_t k = 0; k < from.contactCount; ++k) {
          contacts_.push_back(contacts_[from.contactBegin + k]);
        }
        into.contactBegin = begin;
        into.contactCount += from.contactCount;
      } else {
        into.contactCount += from.contactCount;
      }
      continue;
    }
    if (out != i) scratch_[out] = std::move(scratch_[i]);
    ++out;
  }
  scratch_.resize(out);
}

void PhysicsWorld::Deliver() {
  std::vector<ContactEvent> events = std::move(pendingExits_);
  pendingExits_.clear();
  std::vector<ContactEvent> enters, stays;
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < scratch_.size()) {
    if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
      if (pairs_[i].announced) events.push_back(ExitOf(pairs_[i]));
      ++i;
    } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
      enters.push_back({ContactEvent::Enter, scratch_[j]});
      ++j;
    } else {
      Pair& now = scratch_[j];
      now.announced = pairs_[i].announced;
      (now.announced ? stays : enters)
          .push_back({now.announced ? ContactEvent::Stay : ContactEvent::Enter, now});
      ++i, ++j;
    }
  }
  std::swap(pairs_, scratch_);
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  for (const ContactEvent& event : events) DeliverEvent(event);
}

// An Exit carries no contact points: the last step's are gone.
PhysicsWorld::ContactEvent PhysicsWorld::ExitOf(const Pair& pair) {
  ContactEvent event{ContactEvent::Exit, pair};
  event.pair.contactCount = 0;
  return event;
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(const Pair& like) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), like);
  return it != pairs_.end() && it->SameAs(like) ? &*it : nullptr;
}

void PhysicsWorld::QueueExitsOf(const Collider& collider) {
  if (scene_.IsTearingDown()) {
    pairs_.clear();
    return;
  }
  const std::uint64_t key = Key(collider.Handle());
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.keyA != key && p.keyB != key) return false;
    if (p.announced) pendingExits_.push_back(ExitOf(p));
    return true;
  });
}

void PhysicsWorld::DeliverPendingExitsOf(const Collider& collider) {
  const std::uint64_t key = Key(collider.Handle());
  std::vector<ContactEvent> mine;
  std::erase_if(pendingExits_, [&](const ContactEvent& e) {
    if (e.pair.keyA != key && e.pair.keyB != key) return false;
    mine.push_back(e);
    return true;
  });
  if (scene_.IsTearingDown()) return;
  // The collider's memory goes at the end of this frame: its Exit cannot wait for the step.
  for (const ContactEvent& event : mine) DeliverEvent(event);
}

namespace {

const char* CallinName(bool trigger, int kind) {
  static const char* const names[2][3] = {
      {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
  return names[trigger ? 1 : 0][kind];
}

}  // namespace

// The body a collider moves with, from its world record while it has one.
Rigidbody* PhysicsWorld::RigidbodyOf(const Collider& collider) const {
  const Body* b = Slot(collider.link_.body, collider.link_.generation);
  return b != nullptr ? b->rigidbody.get() : collider.attachedRigidbody();
}

void PhysicsWorld::DeliverEvent(const ContactEvent& event) {
  Collider* a = event.pair.a.get();
  Collider* b = event.pair.b.get();
  if (a == nullptr || b == nullptr) return;
  if (event.kind != ContactEvent::Exit) {
    // A handler earlier in this delivery took one of them out of the world.
    Pair* live = FindPair(event.pair);
    if (live == nullptr) return;
    live->announced = true;
  }
  DeliverSide(event, event.pair.a, event.pair.b, true);
  DeliverSide(event, event.pair.b, event.pair.a, false);
}

void PhysicsWorld::DeliverSide(const ContactEvent& event, const Ref<Collider>& self,
                               const Ref<Collider>& other, bool selfIsA) {
  Collider* me = self.get();
  if (me == nullptr || !me->gameObject()->ActiveInHierarchy()) return;
  GameObject* receivers[2] = {me->gameObject(), nullptr};
  if (Rigidbody* rb = RigidbodyOf(*me); rb != nullptr && rb->gameObject() != receivers[0]) {
    receivers[1] = rb->gameObject();
  }
  Collision record;
  bool built = false;
  const int kind = static_cast<int>(event.kind);
  const char* callin = CallinName(event.pair.trigger, kind);
  for (GameObject* go : receivers) {
    if (go == nullptr || !HasScripts(*go)) continue;
    const Ref<GameObject> receiver(go);
    const auto& components = go->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      GameObject* still = receiver.get();
      Collider* arg = other.get();
      if (still == nullptr || !still->ActiveInHierarchy() || arg == nullptr) return;
      Component* c = components[i].get();
      if (!c->type().isScript || c->IsBeingDestroyed()) continue;
      auto& script = static_cast<Script&>(*c);
      if (event.pair.trigger) {
        GuardCallin(script, callin, [&] {
          if (kind == ContactEvent::Enter)
            script.OnTriggerEnter(*arg);
          else if (kind == ContactEvent::Stay)
            script.OnTriggerStay(*arg);
          else
            script.OnTriggerExit(*arg);
        });
        continue;
      }
      if (!built) {
        record = MakeCollision(event.pair, *arg, selfIsA);
        built = true;
      }
      GuardCallin(script, callin, [&] {
        if (kind == ContactEvent::Enter)
          script.OnCollisionEnter(record);
        else if (kind == ContactEvent::Stay)
          script.OnCollisionStay(record);
        else
          script.OnCollisionExit(record);
      });
    }
  }
}

Collision PhysicsWorld::MakeCollision(const Pair& pair, Collider& other, bool selfIsA) const {
  Collision out;
  out.collider = &other;
  out.rigidbody = RigidbodyOf(other);
  out.gameObject = other.gameObject();
  out.transform = other.transform();
  out.relativeVelocity =
      selfIsA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
  const Ref<Collider> self = selfIsA ? pair.a : pair.b;
  for (std::uint32_t k = 0; k < pair.contactCount; ++k) {
    const ContactRecord& c = contacts_[pair.contactBegin + k];
    const Vector3 normal = selfIsA ? c.normal : -c.normal;
    out.contacts.push_back({c.point, normal, c.separation, self, Ref<Collider>(&other)});
    out.impulse += normal * c.impulse;
  }
  return out;
}

// ---- layers ----

void PhysicsWorld::LayerChanged(GameObject& object) {
  for (Collider* c : object.GetComponents<Collider>()) {
    Body* b = Slot(c->link_.body, c->link_.generation);
    if (b == nullptr) continue;
    b->layerBits = 0;
    for (std::size_t i = 0; i < b->colliders.size() && i < b->layers.size(); ++i) {
      if (b->colliders[i].get() == c) b->layers[i] = object.Layer();
      b->layerBits |= 1 << b->layers[i];
    }
    if (b->object != nullptr) b->object->setUserIndex3(b->layerBits);
  }
}

// ---- queries ----

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const Query& query,
                           RaycastHit* hit) {
  return PhysicsQueries(*this).Raycast(origin, direction, maxDistance, query, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, const Query& query) {
  return PhysicsQueries(*this).RaycastAll(origin, direction, maxDistance, query);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const Query& query, RaycastHit* hit) {
  return PhysicsQueries(*this).SphereCast(origin, radius, direction, maxDistance, query, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius,
                                                   const Query& query) {
  return PhysicsQueries(*this).OverlapSphere(position, radius, query);
}

// Layers are read now, so an object that changed layer is seen on its new one.
const PhysicsWorld::Body* PhysicsWorld::QueriedBody(const btCollisionObject* object, int shape,
                                                    const Query& query) {
  const Body* b = BodyFrom(object);
  if (b == nullptr || !b->touches || (b->trigger && !query.hitTriggers)) return nullptr;
  if (!b->OnLayers(b->Child(shape), query.layerMask)) return nullptr;
  return b;
}

bool PhysicsWorld::QueriedLayersMeet(const btCollisionObject* object, const Query& query) {
  // Objects that others add (a vehicle's parts) have no body and are tested as before.
  if (object == nullptr || object->getUserPointer() == nullptr) return true;
  return (object->getUserIndex3() & query.layerMask) != 0;
}

int PhysicsWorld::QueriedChild(const Body& body, int shape) { return body.Child(shape); }

Collider* PhysicsWorld::QueriedCollider(const Body& body, int child) {
  return body.ColliderAt(child);
}

Rigidbody* PhysicsWorld::QueriedRigidbody(const Body& body) { return body.rigidbody.get(); }

}  // namespace iron
