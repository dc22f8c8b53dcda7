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

namespace {

constexpr float kStep = 0.02f;
// Bullet's defaults stop a ball rolling slower than 0.8 m/s; a game wants slow rolls to finish.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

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
  for (const auto& c : b.colliders) b.layers.push_back(c->gameObject()->Layer());
  RefreshLayerFilter(b);
  RefreshListeners(b);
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
  object.setUserIndex3(static_cast<int>(b.layerBits));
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
  // Kinematic bodies and triggers riding on bodies may sleep too, once they have stood still
  // for a while: Bullet then leaves their boxes alone. Moving one wakes it (Place).
  object.forceActivationState(ACTIVE_TAG);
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

// ---- following transforms, and writing the step back ----

void PhysicsWorld::SyncIn() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (Body* b = bodies_[i].get()) SyncBody(*b);
  }
  for (const auto& ref : caughtUp_) {
    if (Transform* t = ref.get()) t->ClearChanged();
  }
  caughtUp_.clear();
}

void PhysicsWorld::Place(Body& b, Vector3 position, Quaternion rotation, bool teleport) {
  btRigidBody& object = *b.object;
  const btTransform pose =
      ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
  b.goodPosition = position;
  b.goodRotation = rotation;
  // A body that only follows its transform is left alone, asleep or not, while it stays put;
  // a static collider's box in the broadphase is redone only when it really moved.
  if (b.kind != BodyKind::Dynamic && pose == object.getWorldTransform()) return;
  object.setWorldTransform(pose);
  if (teleport) {
    object.setInterpolationWorldTransform(pose);
    if (b.kind == BodyKind::Dynamic) object.activate(true);
  }
  if (b.kind == BodyKind::Kinematic || b.kind == BodyKind::Follower) object.activate(true);
  if (b.kind == BodyKind::Static && b.inWorld) native_->world.updateSingleAabb(&object);
}

// True when a collider moved against the transform its body follows (or was rescaled).
bool PhysicsWorld::ChildMoved(Body& b, std::size_t i) {
  Collider* c = b.colliders[i].get();
  if (c == nullptr || !c->transform()->HasChanged()) return false;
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
      if (moved || owner->HasChanged()) {
        Place(b, owner->Position(), owner->Rotation(), b.kind == BodyKind::Dynamic);
        caughtUp_.emplace_back(owner);
      }
      bool rebuild = false;
      for (std::size_t i = 0; i < b.colliders.size(); ++i) {
        if (b.colliders[i]->transform() != owner && ChildMoved(b, i)) rebuild = true;
      }
      if (rebuild) BuildBody(b);
      // The spin cap is kept where the step writes back: a script's own spin is capped by
      // Rigidbody when it is set.
      if (b.kind == BodyKind::Dynamic) b.stepVelocity = FromBt(object.getLinearVelocity());
      break;
    }
    case BodyKind::Static:
      if (!owner->HasChanged()) break;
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
    owner->ClearChanged();
    for (const auto& ref : b->colliders) {
      if (Collider* c = ref.get()) c->transform()->ClearChanged();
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

}  // namespace iron
