/*
 * Adds a world-space yaw and a sine bob measured from the local position saved in Start, so the
 * bobbing never builds up into drift.
 */
#include "scenes/gameplay/PickupSpin.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace iron {

void PickupSpin::Start() { rest_ = transform()->LocalPosition(); }

void PickupSpin::Update() {
  const float dt = Time::DeltaTime();
  phase_ += dt;
  transform()->Rotate({0, degreesPerSecond * dt, 0}, Space::World);
  transform()->SetLocalPosition(rest_ + Vector3(0, bobHeight * std::sin(phase_ * 2.5f), 0));
}

}  // namespace iron
