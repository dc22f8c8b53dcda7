// Collision: what a script learns about a touch with another collider, from its own side:
// the other collider, its body and object, where they touch and how hard.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace iron {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;        // from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

class Collision {
 public:
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the other collider's body, null when it is static
  Ref<GameObject> gameObject;
  Ref<Transform> transform;
  std::vector<ContactPoint> contacts;
  // The other side's velocity minus this side's, as they were before the step that made
  // the contact.
  Vector3 relativeVelocity;
  // Total impulse the step applied to resolve the contact, towards this side.
  Vector3 impulse;
};

}  // namespace iron
