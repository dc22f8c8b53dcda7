/*
 * Raises the world position by kLift in Start, leaving x and z alone.
 */
#include "world/PositionManager.h"

#include "platform/core/Transform.h"

namespace iron {

void PositionManager::Start() {
  Transform* t = transform();
  t->SetPosition(t->Position() + Vector3{0, kLift, 0});
}

}  // namespace iron
