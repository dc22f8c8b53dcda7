/*
 * Schedules the removal of its object, from Start for an ordinary object and from OnSpawned for a
 * pooled one, both using the delay that CheckedDelay accepts.
 */
#include "platform/packages/AutoDestroy.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/packages/ObjectPool.h"
#include "platform/physics/BulletMath.h"
#include "platform/services/Debug.h"

namespace iron {

// Chains to Script's table, so names registered there stay reachable.
const MethodTable& AutoDestroy::Methods() const {
  static const MethodTable table{{Method<&AutoDestroy::OnSpawned>("OnSpawned")},
                                 &Script::Methods()};
  return table;
}

void AutoDestroy::Start() {
  // A pooled copy is timed by OnSpawned, which reaches it before its first frame.
  if (ObjectPool::IsSpawned(gameObject())) return;
  Destroy(gameObject(), CheckedDelay());
}

void AutoDestroy::OnSpawned() { ObjectPool::Despawn(gameObject(), CheckedDelay()); }

// NaN, infinite and negative delays become 0 with a warning.
float AutoDestroy::CheckedDelay() const {
  if (std::isfinite(delay) && delay >= 0) return delay;
  Debug::LogWarning("AutoDestroy on '" + gameObject()->name + "': delay " + Text(delay) +
                    " refused, removed now");
  return 0;
}

}  // namespace iron
