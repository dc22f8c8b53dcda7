// VehicleChassis: the Bullet raycast vehicle under a car's or a tank's rigid body, for the
// vehicle components. It finds the wheels by name under the vehicle, hangs a suspension ray
// from each, casts them with a raycaster that passes through triggers, and poses each wheel's
// object from its physics wheel. The vehicle is stepped by its component's fixed step, before
// the world's, so it never outlives the body it pushes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btRaycastVehicle;
class btRigidBody;
class btCollisionShape;
struct btWheelInfo;

namespace iron {

class Rigidbody;
class Transform;

class VehicleChassis {
 public:
  // What a vehicle hangs its wheels with; the defaults suit a car of about a tonne.
  struct Suspension {
    float restLength = 0.3f;     // metres from the mount to the wheel centre at rest
    float travel = 0.25f;        // metres the wheel may rise above rest
    float stiffness = 30;        // per unit of chassis mass
    float compression = 4.4f;    // damping while compressing
    float relaxation = 2.3f;     // damping while extending
    float frictionSlip = 2.0f;   // grip of the tyre
    float rollInfluence = 0.1f;  // how much side grip rolls the body
  };
  struct Wheel {
    Ref<Transform> visual;  // may go missing later: the physics wheel keeps turning
    std::string name;
    Vector3 centre;  // at rest, in the vehicle's frame
    Quaternion restRotation;  // the visual's local rotation as built
    float radius = 0.35f;
    bool front = false;
    bool left = false;
  };

  VehicleChassis();
  ~VehicleChassis();
  VehicleChassis(const VehicleChassis&) = delete;
  VehicleChassis& operator=(const VehicleChassis&) = delete;

  // Looks for wheels named `names` (anywhere below `root`), then, when `prefix` is not empty,
  // for every other object whose name starts with it. Logs each missing name once, naming
  // `owner`; returns the wheels found.
  static std::vector<Wheel> FindWheels(Transform& root, const std::vector<std::string>& names,
                                       const std::string& prefix, const std::string& owner);

  // Builds the vehicle on the body's Bullet body, or rebuilds it when the world has replaced
  // that body (hidden and shown again, colliders changed). False when there is no body yet.
  bool Attach(Rigidbody& body, const std::vector<Wheel>& wheels, const Suspension& suspension);
  bool Attached() const { return vehicle_ != nullptr; }
  void Detach();

  // Suspension rays, grip and the impulses of one fixed step.
  void Step(float dt);
  // Puts the body there at once (the transform is the caller's to set).
  void MoveTo(Vector3 position, Quaternion rotation);
  // At rest where it stands: no motion, no spin, the springs at rest, and no contact pairs
  // from where it was.
  void Reset();

  int WheelCount() const;
  btWheelInfo& WheelInfo(int index);
  const btWheelInfo& WheelInfo(int index) const;
  const Wheel& WheelSetup(int index) const { return wheels_[static_cast<std::size_t>(index)]; }
  bool Grounded(int index) const;
  // Metres the spring is squeezed beyond rest (negative when hanging lower).
  float Compression(int index) const;
  // Where the wheel touches the ground (or would, when in the air), in world space.
  Vector3 ContactPoint(int index) const;
  // Forward speed in metres per second (negative backwards).
  float ForwardSpeed() const;
  btRigidBody* Body() const { return body_; }

  // Puts every wheel's object where its physics wheel is, turning with its steer and spin.
  void PoseWheels();

 private:
  class Raycaster;

  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* body_ = nullptr;
  const btCollisionShape* shape_ = nullptr;
  std::vector<Wheel> wheels_;
  Ref<Transform> root_;
  Vector3 centreOfMass_;  // in the vehicle's frame
};

}  // namespace iron
