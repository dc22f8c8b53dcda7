// PhysicsQueries: the scene queries of one physics world (rays, sphere casts, overlaps), put
// to Bullet with a query's layers and trigger choice and answered as colliders and hits.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace iron {

class Collider;

// Made for one query and dropped after it. A query first builds the bodies game code changed
// since the last step, so it sees this frame's colliders, not last step's.
class PhysicsQueries {
 public:
  using Query = PhysicsWorld::Query;

  explicit PhysicsQueries(PhysicsWorld& world) : world_(world) {}

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const Query& query,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     const Query& query);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                  const Query& query, RaycastHit* hit);
  // Into `found`, emptied first; its room is kept, so a caller that keeps the vector
  // allocates nothing once it is large enough.
  void OverlapSphere(Vector3 position, float radius, const Query& query,
                     std::vector<Collider*>& found);

 private:
  struct Filter;
  struct Hit;
  struct RayHits;
  struct RayCallback;
  struct SweepCallback;
  struct OverlapCallback;

  // One ray for both Raycast and RaycastAll: the nearest hit, or every hit as Bullet found it.
  void CastRay(Vector3 origin, Vector3 direction, float maxDistance, const Query& query,
               RayHits& out);
  static RaycastHit MakeHit(const Hit& found, float length);
  const btCollisionObject* Ignored(const Query& query) const;

  PhysicsWorld& world_;
};

}  // namespace iron
