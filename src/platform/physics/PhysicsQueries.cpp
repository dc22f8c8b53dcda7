/*
 * Answers rays, sphere sweeps and sphere overlaps against the Bullet world. Each query checks its
 * input, flushes pending body changes, and runs a Bullet test with a filter and a callback that
 * live on the stack. The filter works twice: Needs drops whole bodies before their shapes are
 * tested, and Accept judges the child shape actually hit. Casts keep a body pointer, a child index
 * and a fraction, which MakeHit turns into a RaycastHit after the test; overlaps look up their
 * colliders inside the callback.
 */
#include "platform/physics/PhysicsQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace iron {

namespace {

// Rays and sweeps without an end are cut at this length; no level is larger.
constexpr float kFarAway = 100000.0f;

int ShapeOf(const btCollisionWorld::LocalShapeInfo* info) {
  // For a compound, Bullet passes the child's index in m_triangleIndex. A hit without shape info
  // counts as index 0.
  return info != nullptr ? info->m_triangleIndex : 0;
}

bool ValidCast(Vector3 origin, Vector3 direction, float maxDistance, Vector3& unit, float& length) {
  // NaN needs its own test, since NaN < 0 is false and would let it through.
  if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || maxDistance < 0) {
    return false;
  }
  unit = direction.Normalized();
  if (unit == Vector3::zero()) return false;
  // An infinite maxDistance passes the checks and becomes 100000 here. A distance of 0 passes too;
  // SphereCast turns it down itself.
  length = std::min(maxDistance, kFarAway);
  return true;
}

// Bullet may hand a hit's normal in the frame of the object hit.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorld) {
  // Only the rotation is applied, because a normal is a direction and must not be shifted by the
  // object's position.
  return inWorld ? normal : object->getWorldTransform().getBasis() * normal;
}

}  // namespace

// What a query sees: colliders on its layers, triggers when it asks for them.
struct PhysicsQueries::Filter {
  Query query;
  const btCollisionObject* ignore = nullptr;

  // The body hit, when the child shape hit is one the query looks for.
  const PhysicsWorld::Body* Accept(const btCollisionObject* object, int shape) const {
    return PhysicsWorld::QueriedBody(object, shape, query);
  }
  // Decided before any shape is tested: a body none of whose shapes is on the query's layers
  // is skipped; which child was hit is looked at once a shape is actually hit.
  bool Needs(const btBroadphaseProxy* proxy) const {
    const int group = proxy->m_collisionFilterGroup;
    if ((group & PhysicsWorld::kShapelessGroup) != 0) return false;
    // The proxy's client object is the collision object itself, so comparing pointers is enough to
    // leave out the ignored body.
    if (ignore != nullptr && proxy->m_clientObject == ignore) return false;
    if (!query.hitTriggers && (group & btBroadphaseProxy::SensorTrigger) != 0) return false;
    return PhysicsWorld::QueriedLayersMeet(
        static_cast<const btCollisionObject*>(proxy->m_clientObject), query);
  }
};

// A hit as the callbacks see it; the collider is looked up only for the hits reported.
struct PhysicsQueries::Hit {
  // Points into the world's records without keeping them alive, so a Hit must not outlast its
  // query.
  const PhysicsWorld::Body* body = nullptr;
  int child = 0;
  float fraction = 1;
  Vector3 point;
  Vector3 normal;
};

struct PhysicsQueries::RayHits {
  Hit nearest;                    // when not all are asked for
  bool any = false;
  std::vector<Hit>* all = nullptr;  // every hit, when asked for
  float length = 0;  // of the ray cast, which turns the hits' fractions into distances
};

struct PhysicsQueries::RayCallback final : btCollisionWorld::RayResultCallback {
  const Filter* filter = nullptr;
  Vector3 from, to;
  RayHits* out = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter->Needs(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int shape = ShapeOf(r.m_localShapeInfo);
    const PhysicsWorld::Body* b = filter->Accept(r.m_collisionObject, shape);
    // Returning the fraction unchanged tells Bullet to go on as if this shape had not been hit, so
    // something behind it can still be found.
    if (b == nullptr) return m_closestHitFraction;
    const btVector3 normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld);
    btVector3 point;
    // Bullet reports a ray hit only as a fraction: from x = 0 to x = 40, a fraction of 0.25 puts
    // the point at x = 10.
    point.setInterpolate3(ToBt(from), ToBt(to), r.m_hitFraction);
    const Hit hit{b, PhysicsWorld::QueriedChild(*b, shape), r.m_hitFraction, FromBt(point),
                  FromBt(normal.normalized())};
    m_collisionObject = r.m_collisionObject;
    if (out->all != nullptr) {
      out->all->push_back(hit);
      // The closest fraction stays at its starting value of 1, so hits farther along the ray are
      // still reported.
      return m_closestHitFraction;
    }
    out->nearest = hit;
    out->any = true;
    // Lowering the fraction makes Bullet pass over anything farther away, so the last hit stored
    // is the nearest.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct PhysicsQueries::SweepCallback final : btCollisionWorld::ConvexResultCallback {
  const Filter* filter = nullptr;
  // Its body stays null when the sweep meets nothing acceptable, which is how SphereCast tells a
  // miss.
  Hit hit;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter->Needs(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int shape = ShapeOf(r.m_localShapeInfo);
    const PhysicsWorld::Body* b = filter->Accept(r.m_hitCollisionObject, shape);
    if (b == nullptr) return m_closestHitFraction;
    const btVector3 normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
    // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it needs no
    // transform.
    hit = {b, PhysicsWorld::QueriedChild(*b, shape), r.m_hitFraction, FromBt(r.m_hitPointLocal),
           FromBt(normal.normalized())};
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct PhysicsQueries::OverlapCallback final : btCollisionWorld::ContactResultCallback {
  explicit OverlapCallback(std::vector<Collider*>& into) : found(into) {}
  const Filter* filter = nullptr;
  const btCollisionObject* probe = nullptr;
  std::vector<Collider*>& found;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter->Needs(proxy); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may put the probe on either side of the contact. The object and the child index must
    // both come from the side that is not the probe.
    const bool first = w0->getCollisionObject() != probe;
    const int shape = first ? index0 : index1;
    const PhysicsWorld::Body* b =
        filter->Accept(first ? w0->getCollisionObject() : w1->getCollisionObject(), shape);
    if (b == nullptr) return 0;
    Collider* c = PhysicsWorld::QueriedCollider(*b, PhysicsWorld::QueriedChild(*b, shape));
    // One collider can touch the probe at several contact points, so it is added only the first
    // time.
    if (c != nullptr && std::find(found.begin(), found.end(), c) == found.end()) {
      found.push_back(c);
    }
    return 0;
  }
};

RaycastHit PhysicsQueries::MakeHit(const Hit& found, float length) {
  RaycastHit hit;
  hit.point = found.point;
  hit.normal = found.normal;
  // The length must be the one actually cast, after the cut: a fraction of 0.001 on an endless ray
  // gives 0.001 * 100000 = 100.
  hit.distance = found.fraction * length;
  PhysicsWorld::QueriedOwners(*found.body, found.child, hit);
  return hit;
}

void PhysicsQueries::CastRay(Vector3 origin, Vector3 direction, float maxDistance,
                             const Query& query, RayHits& out) {
  Vector3 unit;
  // On bad input `out` keeps no hits, so Raycast returns false and RaycastAll an empty list.
  if (!ValidCast(origin, direction, maxDistance, unit, out.length)) return;
  // Pending changes are built before the filter asks for the ignored body's Bullet object and
  // before the ray reads the world.
  world_.Flush();
  const Filter filter{query, Ignored(query)};
  RayCallback callback;
  callback.filter = &filter;
  callback.out = &out;
  callback.from = origin;
  callback.to = origin + unit * out.length;
  world_.DynamicsWorld().rayTest(ToBt(callback.from), ToBt(callback.to), callback);
}

bool PhysicsQueries::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                             const Query& query, RaycastHit* hit) {
  RayHits found;
  CastRay(origin, direction, maxDistance, query, found);
  if (!found.any) return false;
  if (hit != nullptr) *hit = MakeHit(found.nearest, found.length);
  return true;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(Vector3 origin, Vector3 direction,
                                                   float maxDistance, const Query& query) {
  std::vector<Hit> hits;
  RayHits found;
  found.all = &hits;
  CastRay(origin, direction, maxDistance, query, found);
  // Bullet does not report hits in order of distance. The stable sort puts the nearest first and
  // leaves equal fractions in the order found.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(MakeHit(h, found.length));
  return out;
}

const btCollisionObject* PhysicsQueries::Ignored(const Query& query) const {
  // A null result, also when the body has no Bullet object, means that nothing is ignored.
  return query.ignoreBody != nullptr ? world_.NativeBody(*query.ignoreBody) : nullptr;
}

bool PhysicsQueries::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                const Query& query, RaycastHit* hit) {
  Vector3 unit;
  float length;
  if (!ValidCast(origin, direction, maxDistance, unit, length)) return false;
  // A sweep needs a real radius and some distance to travel, so a zero length is a miss here.
  if (!std::isfinite(radius) || radius <= 0 || length <= 0) return false;
  world_.Flush();
  const Filter filter{query, Ignored(query)};
  SweepCallback callback;
  callback.filter = &filter;
  btSphereShape ball(radius);
  const btTransform from = ToBt(origin, Quaternion::identity());
  const btTransform to = ToBt(origin + unit * length, Quaternion::identity());
  world_.DynamicsWorld().convexSweepTest(&ball, from, to, callback);
  if (callback.hit.body == nullptr) return false;
  if (hit != nullptr) *hit = MakeHit(callback.hit, length);
  return true;
}

void PhysicsQueries::OverlapSphere(Vector3 position, float radius, const Query& query,
                                   std::vector<Collider*>& found) {
  // Emptied before the checks, so a rejected query leaves no results from an earlier call.
  found.clear();
  if (!position.IsFinite() || !std::isfinite(radius) || radius <= 0) return;
  world_.Flush();
  const Filter filter{query, Ignored(query)};
  btSphereShape ball(radius);
  // The probe is not added to the world; contactTest takes it directly, and it only has to live
  // until that call returns.
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  probe.setWorldTransform(ToBt(position, Quaternion::identity()));
  OverlapCallback callback(found);
  callback.filter = &filter;
  callback.probe = &probe;
  world_.DynamicsWorld().contactTest(&probe, callback);
}

}  // namespace iron
