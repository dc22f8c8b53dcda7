/*
 * Speed is applied whole on each update, not scaled by elapsed time.
 */
#include "world/AS_rotation.h"

#include "platform/core/Transform.h"

namespace iron {

void AS_rotation::Update() { transform()->Rotate(Speed, Space::Self); }

}  // namespace iron
