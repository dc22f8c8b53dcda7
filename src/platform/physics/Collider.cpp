/*
 * Holds the settings that colliders share and passes changes on to the scene's PhysicsWorld.
 * Enabling adds the collider, disabling removes it, destruction is reported separately, and a
 * changed setting is announced only while the collider is active. Derived classes supply the local
 * box behind the world bounds and the Bullet shape.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

// link_ is left out and so starts at -1: the copy is not InWorld() until it is added itself.
Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
  if (!center.IsFinite()) {
    Refuse("centre with a value that is not a number");
    return;
  }
  center_ = center;
  ShapeChanged();
}

Bounds Collider::bounds() const { return WorldBounds(); }

Bounds Collider::WorldBounds() const {
  const Bounds local = LocalBounds();
  const Transform* t = transform();
  const Vector3 lo = local.min(), hi = local.max();
  Bounds out(t->TransformPoint(lo), Vector3::zero());
  // The bits of corner pick the sides: 5 takes hi.x, lo.y and hi.z. Corner 0 is the seed above.
  // All eight are needed, since under rotation any of them can be outermost.
  for (int corner = 1; corner < 8; ++corner) {
    out.Encapsulate(t->TransformPoint(
        {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
  }
  return out;
}

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t != nullptr; t = t->Parent()) {
    Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
    // A disabled body does not end the search; an active one further up is still found.
    if (body != nullptr && body->IsActiveAndEnabled()) return body;
  }
  return nullptr;
}

void Collider::Refuse(const std::string& what) const {
  Debug::LogWarning(type().name + " on '" + name() + "': " + what + " refused");
}

void Collider::OnEnable() { gameObject()->scene()->GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* world = gameObject()->scene()->FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (auto* world = gameObject()->scene()->FindSystem<PhysicsWorld>()) {
    world->ColliderDestroyed(*this);
  }
}

void Collider::ShapeChanged() {
  // Nothing is lost while inactive: OnEnable() hands the collider over with its settings as they
  // are then.
  if (!IsActiveAndEnabled()) return;
  if (auto* world = gameObject()->scene()->FindSystem<PhysicsWorld>())
    world->ColliderChanged(*this);
}

}  // namespace iron
