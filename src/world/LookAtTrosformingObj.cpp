#include "world/LookAtTrosformingObj.h"

#include "platform/core/Transform.h"

namespace iron {

// With no target it keeps its last heading.
void LookAtTrosformingObj::Update() {
  if (const Transform* target = TargetPoint.get()) transform()->LookAt(*target, Vector3::up());
}

}  // namespace iron
