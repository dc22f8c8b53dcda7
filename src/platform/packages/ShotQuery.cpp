/*
 * Finds the first solid collider on a shot's path that belongs to neither the shot nor its
 * shooter. Sweep casts once, as a ball or a ray, and keeps that hit unless IsUnder ties it to one
 * of the two. Otherwise it goes through the hits of a ray along the same line and takes the first
 * foreign one in the list.
 */
#include "platform/packages/ShotQuery.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace iron {

namespace {

constexpr auto kSolidOnly = QueryTriggerInteraction::Ignore;

bool Skipped(const RaycastHit& hit, const Transform* self, const Transform* shooter) {
  return ShotQuery::IsUnder(hit, self) || ShotQuery::IsUnder(hit, shooter);
}

}  // namespace

bool ShotQuery::IsUnder(const RaycastHit& hit, const Transform* root) {
  if (root == nullptr) return false;
  const Collider* collider = hit.collider.get();
  if (collider == nullptr) return false;
  if (collider->transform()->IsChildOf(*root)) return true;
  const Transform* body = hit.transform.get();
  // A collider outside root still counts when the transform the hit reports is under it.
  return body != nullptr && body->IsChildOf(*root);
}

bool ShotQuery::Sweep(Vector3 origin, Vector3 direction, float distance, float radius,
                      std::int32_t layerMask, const Transform* self, const Transform* shooter,
                      RaycastHit& hit) {
  const bool found =
      radius > 0
          ? Physics::SphereCast(origin, radius, direction, hit, distance, layerMask, kSolidOnly)
          : Physics::Raycast(origin, direction, hit, distance, layerMask, kSolidOnly);
  if (!found) return false;
  if (!Skipped(hit, self, shooter)) return true;
  // A sweep that starts in the shooter meets it again at once; past it, a line must serve.
  for (const RaycastHit& h :
       Physics::RaycastAll(origin, direction, distance, layerMask, kSolidOnly)) {
    if (Skipped(h, self, shooter)) continue;
    hit = h;
    return true;
  }
  // Here hit still holds the skipped contact, so callers may read it only when the result is true.
  return false;
}

}  // namespace iron
