/*
 * Runs a Bullet raycast vehicle on a rigid body that the physics world owns. FindWheels measures
 * the wheel objects, Attach builds the physics wheels from them in the same order, Step advances
 * the vehicle, and PoseWheels copies the result back to the objects. An index therefore means the
 * same wheel in wheels_ and in Bullet. Attach can be called repeatedly: it rebuilds only when the
 * native body or its shape has changed. The per-wheel accessors need an attached vehicle, while
 * WheelCount and ForwardSpeed give zero without one.
 */
#include "platform/packages/VehicleChassis.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr float kGravity = 9.81f;
// A spring may push with up to this many times the whole vehicle's weight, so a hard landing
// is caught rather than sinking the body into the road.
constexpr float kSpringForceInWeights = 3;
// Used when a wheel has no renderer or its bounds give no usable size.
constexpr float kDefaultRadius = 0.35f;

// The nearest ray hit that can hold a wheel up: solid objects other than the vehicle itself.
// Triggers (pickups, detection spheres, finish points) and bodies without a shape have no
// contact response and are passed through.
//
// Each wheel casts every fixed step, and a city's streets are boxes: a box (or a body of a few
// boxes) is met by the exact slab test here, at a fraction of the cost of Bullet's general
// convex cast, which stops up to a centimetre short of the surface; other shapes go through
// Bullet's own test.
struct WheelRay final : btBroadphaseRayCallback {
  // Fills the ray fields that the broadphase reads to pick candidate objects. The two ends must
  // differ, since the direction is normalized.
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : from_(from), to_(to), self_(self), closest_(from, to) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A ray along an axis has zero components; a very large inverse stands in for the division
      // by zero.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    }
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    // The ray's length along its unit direction, beyond which the broadphase need not look.
    m_lambda_max = dir.dot(to - from);
  }

  // Called for each object whose bounds the ray may meet, in no promised order. closest_ keeps the
  // nearest hit so far, whichever of the two tests found it.
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start of the ray.
    if (closest_.m_closestHitFraction == btScalar(0)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self_ || !object->hasContactResponse()) return true;
    // Applies Bullet's collision groups and masks.
    if (!closest_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!HitBoxes(*object, *shape)) {
      btTransform fromPose, toPose;
      fromPose.setIdentity();
      toPose.setIdentity();
      fromPose.setOrigin(from_);
      toPose.setOrigin(to_);
      btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object),
                                      shape, object->getWorldTransform(), closest_);
    }
    return true;
  }

  bool hasHit() const { return closest_.hasHit(); }
  const btCollisionWorld::ClosestRayResultCallback& Result() const { return closest_; }

 private:
  // A box, or a body made of a few boxes, is met here; false for any other shape.
  bool HitBoxes(const btCollisionObject& object, const btCollisionShape& shape) {
    // Bodies with more parts than this go to Bullet's own test instead of having each box tried in
    // turn.
    constexpr int kMostParts = 16;
    const btTransform& pose = object.getWorldTransform();
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      HitBox(object, pose, static_cast<const btBoxShape&>(shape));
      return true;
    }
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const int parts = compound.getNumChildShapes();
    if (parts > kMostParts) return false;
    // All parts are checked before any is tested, so a mixed body goes to Bullet whole and no part
    // is met twice.
    for (int i = 0; i < parts; ++i) {
      if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    }
    for (int i = 0; i < parts; ++i) {
      HitBox(object, pose * compound.getChildTransform(i),
             static_cast<const btBoxShape&>(*compound.getChildShape(i)));
    }
    return true;
  }

  // The ray against the box in the box's own frame. A ray that starts inside the box does
  // not meet it, as with Bullet's cast.
  void HitBox(const btCollisionObject& object, const btTransform& pose, const btBoxShape& box) {
    // The pose only turns and shifts, so a fraction along the ray in the box's frame is the same
    // fraction in the world.
    const btVector3 a = pose.invXform(from_);
    const btVector3 b = pose.invXform(to_);
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Starting from the nearest hit so far lets farther boxes drop out early.
    btScalar enter = 0, leave = closest_.m_closestHitFraction;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      const btScalar d = b[i] - a[i];
      // The ray runs parallel to this pair of faces: outside them it can never hit, between them
      // this axis sets no limit.
      if (btFabs(d) < SIMD_EPSILON) {
        if (btFabs(a[i]) > half[i]) return;
        continue;
      }
      // For a ray from y = 2 down to y = 0 and a half height of 0.5, the fractions are 1.25 and
      // 0.75. Swapped, the ray enters at 0.75, which is y = 0.5, the top face.
      btScalar t0 = (-half[i] - a[i]) / d, t1 = (half[i] - a[i]) / d;
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    // No axis was set when the ray entered no face after its start, which is how a start inside
    // the box shows.
    if (axis < 0 || enter >= closest_.m_closestHitFraction) return;
    btVector3 normal(0, 0, 0);
    // The normal points back against the ray: a ray going down gets an upward normal.
    normal[axis] = b[axis] > a[axis] ? -1 : 1;
    // The normal is turned into world space here, and the `true` below tells Bullet so.
    btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * normal, enter);
    closest_.addSingleResult(hit, true);
  }

  btVector3 from_, to_;
  const btCollisionObject* self_;
  btCollisionWorld::ClosestRayResultCallback closest_;
};

// Searches depth first, so a match deep under an earlier child wins over a later direct child. The
// root itself is not considered.
Transform* FindBelow(Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->gameObject()->name == name) return child;
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Goes on below a match too, so nested objects with the prefix are collected as well, parents
// before children.
void CollectPrefixed(Transform& root, const std::string& prefix, std::vector<Transform*>& out) {
  for (Transform* child : root.Children()) {
    if (child->gameObject()->name.starts_with(prefix)) out.push_back(child);
    CollectPrefixed(*child, prefix, out);
  }
}

// Takes half the height of the renderer's bounds as the radius. A NaN fails the comparison and
// infinity fails the finite test, so both give the default.
float RadiusOf(const Transform& visual) {
  const Renderer* renderer = visual.gameObject()->GetComponent<Renderer>();
  if (renderer == nullptr) return kDefaultRadius;
  const float radius = renderer->bounds().extents.y;
  return radius > 0.01f && std::isfinite(radius) ? radius : kDefaultRadius;
}

}  // namespace

// Answers Bullet's wheel casts with a fresh WheelRay each time. It borrows the world and the body,
// so it must be dropped before either goes away.
class VehicleChassis::Raycaster final : public btVehicleRaycaster {
 public:
  Raycaster(btCollisionWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    WheelRay ray(from, to, self_);
    world_.getBroadphase()->rayTest(from, to, ray);
    // Null tells Bullet that this wheel is in the air.
    if (!ray.hasHit()) return nullptr;
    const btCollisionWorld::ClosestRayResultCallback& hit = ray.Result();
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    // Bullet works out the suspension length from this fraction of the ray.
    result.m_distFraction = hit.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject* self_;
};

// Defined here, where Raycaster and btRaycastVehicle are complete types, as the unique_ptr members
// need for deleting them.
VehicleChassis::VehicleChassis() = default;
VehicleChassis::~VehicleChassis() = default;

std::vector<VehicleChassis::Wheel> VehicleChassis::FindWheels(
    Transform& root, const std::vector<std::string>& names, const std::string& prefix,
    const std::string& owner) {
  std::vector<Transform*> found;
  for (const std::string& name : names) {
    if (Transform* t = FindBelow(root, name)) {
      found.push_back(t);
    } else {
      Debug::LogWarning(owner + ": wheel '" + name + "' missing, driving on the others");
    }
  }
  if (!prefix.empty()) {
    std::vector<Transform*> more;
    CollectPrefixed(root, prefix, more);
    for (Transform* t : more) {
      // A wheel already found by name may carry the prefix too; adding it again would hang two
      // physics wheels at one place.
      if (std::find(found.begin(), found.end(), t) == found.end()) found.push_back(t);
    }
  }
  // Undoes only the root's rotation and position, not its scale, so wheel centres stay in world
  // metres.
  const Quaternion inverse = Quaternion::Inverse(root.Rotation());
  std::vector<Wheel> wheels;
  for (Transform* t : found) {
    Wheel w;
    w.visual = t;
    w.name = t->gameObject()->name;
    w.centre = inverse * (t->Position() - root.Position());
    w.restRotation = (inverse * t->Rotation()).Normalized();
    w.radius = RadiusOf(*t);
    // The side is read from the position alone: a wheel exactly on the centre lines counts as rear
    // and as right.
    w.front = w.centre.z > 0;
    w.left = w.centre.x < 0;
    wheels.push_back(std::move(w));
  }
  return wheels;
}

bool VehicleChassis::Attach(Rigidbody& body, const std::vector<Wheel>& wheels,
                            const Suspension& suspension) {
  PhysicsWorld* world = body.gameObject()->scene()->FindSystem<PhysicsWorld>();
  btRigidBody* native = world != nullptr ? world->NativeBody(body) : nullptr;
  // Without a native body the old vehicle would push a body that may be gone, so it is dropped.
  if (native == nullptr) {
    Detach();
    return false;
  }
  // Both pointers are compared, because a change of colliders can give the same body another
  // shape.
  if (vehicle_ != nullptr && native == body_ && native->getCollisionShape() == shape_) {
    // A rebuilt body comes back able to sleep; a sleeping chassis would hang in the air.
    if (native->getActivationState() != DISABLE_DEACTIVATION) {
      native->forceActivationState(DISABLE_DEACTIVATION);
    }
    return true;
  }
  Detach();
  body_ = native;
  shape_ = native->getCollisionShape();
  wheels_ = wheels;
  Transform* root = body.transform();
  root_ = root;
  raycaster_ = std::make_unique<Raycaster>(world->DynamicsWorld(), native);

  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspension.stiffness;
  tuning.m_suspensionCompression = suspension.compression;
  tuning.m_suspensionDamping = suspension.relaxation;
  tuning.m_frictionSlip = suspension.frictionSlip;
  // Bullet wants centimetres: 0.25 metres becomes 25.
  tuning.m_maxSuspensionTravelCm = suspension.travel * 100;
  // The limit applies to each wheel: a 1000 kg body allows 29430 newtons per spring.
  tuning.m_maxSuspensionForce = body.Mass() * kGravity * kSpringForceInWeights;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, native, raycaster_.get());
  // Axis numbers for right, up and forward: x, y and z.
  vehicle_->setCoordinateSystem(0, 1, 2);
  native->forceActivationState(DISABLE_DEACTIVATION);

  // Bullet's chassis frame sits at the centre of mass, turned as the vehicle's transform.
  centreOfMass_ = Quaternion::Inverse(root->Rotation()) *
                  (FromBt(native->getCenterOfMassPosition()) - root->Position());
  for (const Wheel& w : wheels_) {
    // The mount sits one rest length above the wheel centre, so the wheel hangs at its built
    // place. With a centre at 0.35, a centre of mass at 0.5 and a rest length of 0.3, the mount is
    // 0.15 above the centre of mass, and the wheel hangs 0.15 below it, at 0.35 again.
    const Vector3 mount = w.centre - centreOfMass_ + Vector3::up() * suspension.restLength;
    // An axle along -x makes Bullet's wheel frame the vehicle's own (x right, z forward).
    btWheelInfo& info = vehicle_->addWheel(ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           suspension.restLength, w.radius, tuning, w.front);
    // Roll influence has no field in the tuning, so it is set on each wheel.
    info.m_rollInfluence = suspension.rollInfluence;
    info.m_wheelsDampingRelaxation = suspension.relaxation;
    info.m_wheelsDampingCompression = suspension.compression;
  }
  vehicle_->resetSuspension();
  return true;
}

void VehicleChassis::Detach() {
  // The vehicle holds a plain pointer to the raycaster, so it goes first.
  vehicle_.reset();
  raycaster_.reset();
  body_ = nullptr;
  shape_ = nullptr;
}

void VehicleChassis::Step(float dt) {
  if (vehicle_ != nullptr) vehicle_->updateVehicle(dt);
}

void VehicleChassis::MoveTo(Vector3 position, Quaternion rotation) {
  if (body_ == nullptr) return;
  // Bullet places a body by its centre of mass, so the stored offset is turned with the new
  // rotation and added to the vehicle's position.
  const btTransform pose = ToBt(position + rotation * centreOfMass_, rotation);
  body_->setCenterOfMassTransform(pose);
  // Without this, Bullet would still interpolate from the old place.
  body_->setInterpolationWorldTransform(pose);
}

// Also clears engine force, brake and steering, so the caller has to set them again to drive on.
void VehicleChassis::Reset() {
  if (vehicle_ == nullptr) return;
  btRigidBody& body = *body_;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  if (Transform* root = root_.get()) {
    if (PhysicsWorld* world = root->gameObject()->scene()->FindSystem<PhysicsWorld>()) {
      btDiscreteDynamicsWorld& dynamics = world->DynamicsWorld();
      // A body that is not in the world has no broadphase handle and so no pairs to clean.
      if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
        dynamics.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            proxy, dynamics.getDispatcher());
      }
    }
  }
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    w.m_rotation = 0;
    w.m_deltaRotation = 0;
    w.m_engineForce = 0;
    w.m_brake = 0;
    w.m_steering = 0;
    // In Bullet, 1 means full grip and lower values mean sliding.
    w.m_skidInfo = 1;
  }
}

int VehicleChassis::WheelCount() const { return vehicle_ != nullptr ? vehicle_->getNumWheels() : 0; }

// The reference points into the current vehicle, so it must not be kept across an Attach that
// rebuilds or a Detach.
btWheelInfo& VehicleChassis::WheelInfo(int index) { return vehicle_->getWheelInfo(index); }

const btWheelInfo& VehicleChassis::WheelInfo(int index) const {
  return vehicle_->getWheelInfo(index);
}

bool VehicleChassis::Grounded(int index) const {
  return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

float VehicleChassis::Compression(int index) const {
  const btWheelInfo& w = vehicle_->getWheelInfo(index);
  // With a rest length of 0.3 and a present length of 0.22 the spring is squeezed by 0.08.
  return w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength;
}

Vector3 VehicleChassis::ContactPoint(int index) const {
  return FromBt(vehicle_->getWheelInfo(index).m_raycastInfo.m_contactPointWS);
}

float VehicleChassis::ForwardSpeed() const {
  // Bullet reports kilometres per hour: 36 becomes 10 metres per second.
  return vehicle_ != nullptr ? vehicle_->getCurrentSpeedKmHour() / 3.6f : 0.0f;
}

void VehicleChassis::PoseWheels() {
  Transform* root = root_.get();
  if (vehicle_ == nullptr || root == nullptr) return;
  const Quaternion body = root->Rotation();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    Transform* visual = wheels_[static_cast<std::size_t>(i)].visual.get();
    if (visual == nullptr) continue;
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    // Bullet's wheel transform update forgets the contact; the next ray cast finds it again.
    const bool touching = info.m_raycastInfo.m_isInContact;
    // The `false` asks for the body's actual pose rather than the interpolated one.
    vehicle_->updateWheelTransform(i, false);
    info.m_raycastInfo.m_isInContact = touching;
    // Kept within a turn, so the angle never loses precision on a long drive.
    info.m_rotation = std::fmod(info.m_rotation, 2 * Mathf::PI);
    const Quaternion steer = Quaternion::AngleAxis(info.m_steering * Mathf::Rad2Deg, Vector3::up());
    const Quaternion spin = Quaternion::AngleAxis(
        info.m_rotation * Mathf::Rad2Deg, Vector3::right());
    // The rotations apply from right to left: the wheel's built pose, its spin about the axle, its
    // steer about up, then the body's rotation. Swapping steer and spin would tilt the steering
    // axis as the wheel rolls.
    visual->SetPositionAndRotation(
        FromBt(info.m_worldTransform.getOrigin()),
        (body * steer * spin * wheels_[static_cast<std::size_t>(i)].restRotation).Normalized());
  }
}

}  // namespace iron
