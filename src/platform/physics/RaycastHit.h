// RaycastHit: one result of a ray or sphere cast.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace iron {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, null when it is static
  // The rigid body's transform when the collider has a body, else the collider's own.
  Ref<Transform> transform;
};

}  // namespace iron
