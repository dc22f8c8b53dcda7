// Collider: the shape a game object presents to physics. A collider belongs to the nearest
// rigid body on its object or an ancestor (the colliders of one body form a compound);
// without one it is static. Triggers report overlaps instead of pushing back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btCollisionShape;

namespace iron {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
 public:
  Collider() = default;
  // Copies the configuration; the copy builds its own shape when it joins the world.
  Collider(const Collider& other);
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local (scaled) space.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);

  // The world-space box around the shape as placed by the object's transform now.
  Bounds bounds() const;
  // The body this collider moves with: the nearest active rigid body on its object or an
  // ancestor, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // True while the collider takes part in contacts and queries.
  bool InWorld() const { return link_.body >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape in the object's local space, before the object's scale: corners of the box
  // around it (centre offset included), used for bounds.
  virtual Bounds LocalBounds() const = 0;
  // A Bullet shape for the given world scale of the object, or null (and a log line) when
  // the size is unusable.
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const = 0;

 protected:
  // Size or shape parameters changed: rebuild in the world if it is there.
  void ShapeChanged();
  // The world box of the shape; the default places the corners of LocalBounds.
  virtual Bounds WorldBounds() const;
  // Logs a refused setting of this collider, naming its object and the value.
  void Refuse(const std::string& what) const;

 private:
  friend class PhysicsWorld;

  // The world's record of this collider; a copy starts outside the world.
  struct Link {
    int body = -1;   // slot of the body this collider is part of
    int child = -1;  // child index within that body's compound, or -1
    std::uint32_t generation = 0;
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) = default;
  } link_;

  bool isTrigger_ = false;
  Vector3 center_;
};

}  // namespace iron
