// Rigidbody: puts an object under the physics simulation. The colliders on its object and
// below it (down to the next rigid body) form its shape; without colliders it still falls
// and can be pushed, but touches nothing. Forces added between steps act on the next step.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

enum class ForceMode {
  Force,           // newtons, spread over one fixed step, divided by mass
  Acceleration,    // metres per second squared over one fixed step, mass ignored
  Impulse,         // newton seconds, at once, divided by mass
  VelocityChange,  // metres per second, at once, mass ignored
};

// Flags for Rigidbody::SetConstraints; combine with |. 116 keeps a body upright at its height.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
};

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  // Copies the configuration, not the motion; the copy gets its own body when it joins.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // A kinematic body is moved by its transform (or MovePosition) and pushes dynamic bodies
  // without being pushed back.
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  int Constraints() const { return constraints_; }
  void SetConstraints(int flags);
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about each world axis.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  // The body's pose as the simulation last left it.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // The centre of mass in world space.
  Vector3 WorldCenterOfMass() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A push away from `position` that falls off linearly from full at the centre to nothing at
  // `radius` (a radius of 0 reaches everywhere at full strength). The direction is taken from
  // a point `upwardsModifier` below the centre, which lifts what it throws.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Moves the body on the next step: a kinematic body sweeps there and pushes what is in the
  // way; a dynamic one is placed there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;

  // The world's record of this body; a copy starts outside the world.
  struct Link {
    int body = -1;
    std::uint32_t generation = 0;
    // MovePosition / MoveRotation waiting for the next step.
    bool movePosition = false;
    bool moveRotation = false;
    Vector3 targetPosition;
    Quaternion targetRotation;
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) = default;
  } link_;

  // Rejects and logs a value that is not finite; true when it may be used.
  bool Accept(const char* what, Vector3 value) const;
  bool Accept(const char* what, float value) const;
  // Tells the world a setting changed; `rebuild` when the body must rejoin (kinematic switch).
  void Changed(bool rebuild = false);

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7;
  // Kept here while the body is out of the world, so it resumes its motion when it rejoins.
  Vector3 velocity_;
  Vector3 angularVelocity_;
};

}  // namespace iron
