// PhysicsWorldParts: what the physics world's own source files share: the record of one
// Bullet object (a rigid body, a static collider or a trigger riding on a body), the Bullet
// objects the world owns, and the records of touching pairs. Only the world's sources include it.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace iron {

namespace physics {

enum class BodyKind { Dynamic, Kinematic, Static, Follower };

// Where a collider's shape sits in the frame of the transform its body follows (position in
// metres, unscaled), and the world scale its shape was built for.
struct ChildPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

inline std::uint64_t Key(ObjectHandle h) {
  return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}

inline bool Near(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
inline bool Near(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a, b)) > 1 - 1e-7f;
}

}  // namespace physics

struct PhysicsWorld::Body {
  int slot = -1;
  std::uint32_t generation = 0;
  physics::BodyKind kind = physics::BodyKind::Static;
  Ref<Rigidbody> rigidbody;  // the body's own (dynamic, kinematic) or the one it follows
  std::uint64_t rigidbodyKey = 0;
  Ref<Transform> owner;  // the transform whose pose the body takes
  std::vector<Ref<Collider>> colliders;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<Vector3> scales;  // the world scale each shape was built for
  std::vector<int> layers;      // each collider's object's layer, kept by LayerChanged
  std::uint32_t layerBits = 0;  // the layers of its colliders; queries skip bodies by it
  std::uint32_t collidesWith = ~0u;  // the layers any of them collides with
  std::vector<physics::ChildPose> poses;
  std::vector<int> followers;  // trigger bodies that follow this rigid body
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  Vector3 centerOfMass;  // in the owner's frame
  bool touches = false;  // false for a rigid body without solid colliders
  bool trigger = false;
  bool dirty = true;
  bool inWorld = false;
  Vector3 stepVelocity;
  std::vector<std::uint8_t> listens;  // per collider: whether a script hears of its contacts
  bool anyListens = false;
  Vector3 goodPosition;
  Quaternion goodRotation;

  bool Moving() const { return kind == physics::BodyKind::Dynamic; }
  bool HasRigidbody() const { return rigidbodyKey != 0; }
  int Child(int index) const { return compound != nullptr ? index : 0; }
  bool OnLayers(int child, std::int32_t mask) const {
    return child >= 0 && child < static_cast<int>(layers.size()) &&
           (mask & (1 << layers[static_cast<std::size_t>(child)])) != 0;
  }
  int LayerOf(int shape) const {
    const auto child = static_cast<std::size_t>(Child(shape));
    return child < layers.size() ? layers[child] : 0;
  }
  bool Hears(int shape) const {
    const auto child = static_cast<std::size_t>(Child(shape));
    return child < listens.size() && listens[child] != 0;
  }
  Collider* ColliderAt(int child) const {
    if (compound == nullptr) return colliders.empty() ? nullptr : colliders.front().get();
    if (child < 0 || child >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[static_cast<std::size_t>(child)].get();
  }
};

namespace physics {

inline PhysicsWorld::Body* BodyFrom(const btCollisionObject* object) {
  return object != nullptr ? static_cast<PhysicsWorld::Body*>(object->getUserPointer()) : nullptr;
}

// Which pairs of bodies Bullet should test at all; everything else never makes a contact.
inline bool MayTouch(const PhysicsWorld::Body& a, const PhysicsWorld::Body& b) {
  if (!a.touches || !b.touches) return false;
  // The layer matrix, for the body as a whole; contacts are sorted per collider as well.
  if ((a.layerBits & b.collidesWith) == 0) return false;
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

}  // namespace physics

struct PhysicsWorld::Native {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  physics::PairFilter filter;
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

}  // namespace iron
