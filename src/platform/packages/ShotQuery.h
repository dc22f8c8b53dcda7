// ShotQuery: the casts weapons make. They never stop on triggers (pickups, detection spheres,
// finish points) and look past the shooter's own colliders, which a muzzle or an aiming ray
// from behind a vehicle often starts in or passes through.
#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace iron {

class Transform;

class ShotQuery {
 public:
  // The first collider a ball of `radius` meets along the unit direction within `distance`,
  // skipping colliders under `self` or `shooter` (either may be null). A radius of 0 casts a
  // ray.
  static bool Sweep(Vector3 origin, Vector3 direction, float distance, float radius,
                    std::int32_t layerMask, const Transform* self, const Transform* shooter,
                    RaycastHit& hit);
  // True when the hit collider or its body is under `root`.
  static bool IsUnder(const RaycastHit& hit, const Transform* root);
};

}  // namespace iron
