/*
 * Keeps a rigid body's settings in plain fields and turns calls on the component into calls on the
 * Bullet body that PhysicsWorld holds for it. Most setters check the value, store it and let
 * Changed tell the world, which happens only while the component is active. Forces and torques go
 * straight to the Bullet body and are dropped when the body is kinematic or out of the world.
 * MovePosition and MoveRotation only leave a target in link_, to be taken up by the next step.
 */
#include "platform/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Null when the scene has no physics world, so callers must test the result.
PhysicsWorld* WorldOf(const Component& c) {
  return c.gameObject()->scene()->FindSystem<PhysicsWorld>();
}

btRigidBody* NativeOf(const Rigidbody& body) {
  PhysicsWorld* world = WorldOf(body);
  return world != nullptr ? world->NativeBody(body) : nullptr;
}

// A body that may be pushed: in the world and dynamic. Wakes it, since a sleeping body
// ignores what is applied to it.
btRigidBody* PushableOf(const Rigidbody& body) {
  btRigidBody* native = body.IsKinematic() ? nullptr : NativeOf(body);
  if (native != nullptr) native->activate(true);
  return native;
}

// The world inertia tensor, for the torque modes that ignore mass.
btVector3 TimesInertia(const btRigidBody& native, const btVector3& v) {
  // Bullet keeps the inverse tensor, so it is inverted back here. With a moment of 2 about an
  // axis, a request for 3 radians per second squared becomes a torque of 6, which Bullet
  // multiplies by 0.5 to get 3 again. A body that cannot be turned has a singular inverse; it gets
  // no torque instead of a division by zero.
  const btMatrix3x3& inverse = native.getInvInertiaTensorWorld();
  if (std::fabs(inverse.determinant()) < 1e-12f) return btVector3(0, 0, 0);
  return inverse.inverse() * v;
}

}  // namespace

// link_, velocity_ and angularVelocity_ are left out on purpose and start from their defaults. A
// new setting must be added to this list, or copies would silently fall back to its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      maxAngularVelocity_(other.maxAngularVelocity_) {}

Rigidbody::~Rigidbody() = default;

// Setters call this before they store anything, so a refused value leaves the old state in place.
// One NaN let through to Bullet would spread to the body's pose.
bool Rigidbody::Accept(const char* what, Vector3 value) const {
  if (value.IsFinite()) return true;
  Debug::LogWarning("Rigidbody on '" + name() + "': " + what + " " + Text(value) + " refused");
  return false;
}

bool Rigidbody::Accept(const char* what, float value) const {
  if (std::isfinite(value)) return true;
  Debug::LogWarning("Rigidbody on '" + name() + "': " + what + " " + Text(value) + " refused");
  return false;
}

// While inactive there is no body to update; the fields already hold the new value.
void Rigidbody::Changed(bool rebuild) {
  if (!IsActiveAndEnabled()) return;
  if (PhysicsWorld* world = WorldOf(*this)) world->RigidbodyChanged(*this, rebuild);
}

void Rigidbody::SetMass(float mass) {
  // NaN needs the isfinite test, since it compares false with 0. Zero is refused too, because
  // Bullet treats a massless body as immovable.
  if (!std::isfinite(mass) || mass <= 0) {
    Debug::LogWarning("Rigidbody on '" + name() + "': mass " + Text(mass) + " refused, keeping " +
                      Text(mass_));
    return;
  }
  mass_ = mass;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  // A value that is not finite is logged, a negative one is ignored without a message, and zero is
  // accepted.
  if (!Accept("drag", drag) || drag < 0) return;
  drag_ = drag;
  Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!Accept("angular drag", drag) || drag < 0) return;
  angularDrag_ = drag;
  Changed();
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  // Saves the motion while Velocity() can still read it from the dynamic Bullet body; this must
  // come before Changed(true) makes the body rejoin.
  if (kinematic) velocity_ = Velocity(), angularVelocity_ = AngularVelocity();
  isKinematic_ = kinematic;
  Changed(true);
}

void Rigidbody::SetConstraints(int flags) {
  // Bits outside the six axis flags are dropped: 255 becomes 126, and 129 becomes 0.
  constraints_ = flags & RigidbodyConstraints::FreezeAll;
  Changed();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  if (!Accept("maximum angular velocity", radiansPerSecond) || radiansPerSecond < 0) return;
  // Nothing is sent to the world: SetAngularVelocity reads the limit on its next call, and a spin
  // already under way is not cut here.
  maxAngularVelocity_ = radiansPerSecond;
}

Vector3 Rigidbody::Velocity() const {
  // The Bullet body's value wins whenever there is one; velocity_ may be out of date by then and
  // serves only without it.
  const btRigidBody* native = NativeOf(*this);
  return native != nullptr ? FromBt(native->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!Accept("velocity", velocity)) return;
  velocity_ = velocity;
  if (btRigidBody* native = PushableOf(*this)) {
    // The linear factor is a multiplier per axis: with (1, 0, 1), a velocity of (3, 5, 2) reaches
    // Bullet as (3, 0, 2). velocity_ keeps the full value, also for a kinematic body, which is not
    // pushed here.
    native->setLinearVelocity(ToBt(velocity) * native->getLinearFactor());
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  const btRigidBody* native = NativeOf(*this);
  return native != nullptr ? FromBt(native->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (!Accept("angular velocity", velocity)) return;
  // Limits the length and keeps the axis: at the default limit of 7, (0, 14, 0) becomes (0, 7, 0).
  velocity = Vector3::ClampMagnitude(velocity, maxAngularVelocity_);
  angularVelocity_ = velocity;
  if (btRigidBody* native = PushableOf(*this)) {
    native->setAngularVelocity(ToBt(velocity) * native->getAngularFactor());
  }
}

Vector3 Rigidbody::Position() const {
  // A waiting MovePosition target is reported at once, before the step has moved the transform.
  return link_.movePosition ? link_.targetPosition : transform()->Position();
}

Quaternion Rigidbody::Rotation() const {
  return link_.moveRotation ? link_.targetRotation : transform()->Rotation();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const btRigidBody* native = NativeOf(*this);
  return native != nullptr ? FromBt(native->getCenterOfMassPosition()) : transform()->Position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!Accept("force", force)) return;
  btRigidBody* native = PushableOf(*this);
  if (native == nullptr) return;
  const btVector3 f = ToBt(force);
  // Bullet divides by mass in every case, so the modes that ignore mass multiply by it first. At
  // mass 4, an acceleration of 3 is applied as 12 newtons and comes out as 3 again. Forces add up
  // until the step uses them, while impulses change the velocity immediately.
  switch (mode) {
    case ForceMode::Force: native->applyCentralForce(f); break;
    case ForceMode::Acceleration: native->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: native->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: native->applyCentralImpulse(f * mass_); break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!Accept("force", force) || !Accept("force position", position)) return;
  btRigidBody* native = PushableOf(*this);
  if (native == nullptr) return;
  const btVector3 f = ToBt(force);
  // Bullet wants the lever arm from the centre of mass, not a world point. 10 newtons at right
  // angles to an arm of 2 metres add a torque of 20 newton metres to the push.
  const btVector3 arm = ToBt(position) - native->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: native->applyForce(f, arm); break;
    // Only mass is cancelled out here; how fast the body starts to spin still depends on its
    // inertia.
    case ForceMode::Acceleration: native->applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: native->applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: native->applyImpulse(f * mass_, arm); break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!Accept("torque", torque)) return;
  btRigidBody* native = PushableOf(*this);
  if (native == nullptr) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: native->applyTorque(t); break;
    // Resistance to turning differs by axis, so the inertia tensor takes the place that mass has
    // in AddForce.
    case ForceMode::Acceleration: native->applyTorque(TimesInertia(*native, t)); break;
    case ForceMode::Impulse: native->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: native->applyTorqueImpulse(TimesInertia(*native, t)); break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Accept("explosion force", force) || !Accept("explosion position", position) ||
      !Accept("explosion radius", radius) ||
      !Accept("explosion upwards modifier", upwardsModifier)) {
    return;
  }
  const Vector3 centre = WorldCenterOfMass();
  const float distance = Vector3::Distance(centre, position);
  // A radius of zero or less skips this test and gets full strength below.
  if (radius > 0 && distance >= radius) return;
  // With radius 10 and distance 4 the falloff is 0.6, so a force of 500 arrives as 300. The
  // distance is measured from the real blast point, not the lowered one.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  // For a body 3 metres to the side at the same height, a modifier of 3 gives (3, 3, 0) before
  // normalizing, a push 45 degrees upwards.
  Vector3 direction = (centre - (position - Vector3::up() * upwardsModifier)).Normalized();
  // A body right at the blast point goes straight up rather than nowhere.
  if (direction == Vector3::zero()) direction = Vector3::up();
  // Acts through the centre of mass, so the blast adds no spin.
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
  if (!Accept("position", position)) return;
  // No step will pick up a target while the body is inactive, so the transform is moved directly.
  if (!IsActiveAndEnabled()) {
    transform()->SetPosition(position);
    return;
  }
  // Only one target is kept: of several calls before a step, the last one counts.
  link_.movePosition = true;
  link_.targetPosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (!rotation.IsFinite()) {
    Debug::LogWarning("Rigidbody on '" + name() +
                      "': rotation with a value that is not a number refused");
    return;
  }
  rotation = rotation.Normalized();
  if (!IsActiveAndEnabled()) {
    transform()->SetRotation(rotation);
    return;
  }
  link_.moveRotation = true;
  link_.targetRotation = rotation;
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* native = NativeOf(*this);
  // False for a body out of the world. One that Bullet has merely marked as ready to sleep still
  // counts as awake.
  return native != nullptr && !native->isActive();
}

void Rigidbody::Sleep() {
  // PushableOf would wake the body, hence the separate kinematic test. The velocities are cleared
  // so that it does not resume its old motion on waking.
  btRigidBody* native = isKinematic_ ? nullptr : NativeOf(*this);
  if (native == nullptr) return;
  native->setLinearVelocity(btVector3(0, 0, 0));
  native->setAngularVelocity(btVector3(0, 0, 0));
  native->setActivationState(ISLAND_SLEEPING);
}

// Uses PushableOf for its side effect alone; a kinematic body is left as it is.
void Rigidbody::WakeUp() { PushableOf(*this); }

void Rigidbody::OnEnable() { gameObject()->scene()->GetSystem<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = WorldOf(*this)) world->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {}

}  // namespace iron
