// OrbitCamera: a camera rig that circles a target. The player turns it with the "Mouse X" and
// "Mouse Y" touch axes (the right mouse button or the right stick on desktop, a touch pad on a
// phone); while nobody turns it and the target moves, it drifts back behind the target. It
// eases after the target, and pulls in when a wall or the ground comes between the two so the
// view is never blocked. Put it on the camera's object.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class Transform;

class OrbitCamera : public Script {
 public:
  Ref<Transform> target;
  Vector3 pivotOffset{0, 1.5f, 0};  // the point circled, from the target's position
  float distance = 6;
  float minPitch = -20, maxPitch = 70;  // degrees; positive looks down on the target
  float pitch = 18;
  float yaw = 0;                // degrees about the up axis; 0 looks along +Z
  float sensitivity = 3;        // degrees per unit of "Mouse X"/"Mouse Y"
  float followDamping = 0.08f;  // seconds the pivot takes to catch up
  float recenterSpeed = 90;     // degrees per second back behind a moving target
  float recenterDelay = 1.5f;   // seconds without turning before it recentres
  // What the camera may not pass through; the target's own layer should be left out.
  std::int32_t obstacleMask = Physics::DefaultRaycastLayers;
  float wallMargin = 0.25f;

  // Where the camera would sit for this pivot, yaw and pitch, before any pull-in.
  Vector3 OrbitPosition(Vector3 pivot) const;
  float CurrentDistance() const { return currentDistance_; }

  void Start() override;
  void LateUpdate() override;

 private:
  bool Usable();
  void Turn(float dt);
  float PulledIn(Vector3 pivot, Vector3 wanted) const;

  Vector3 pivot_;
  Vector3 pivotVelocity_;
  Vector3 lastTarget_;
  float idle_ = 0;
  float currentDistance_ = 0;
  bool started_ = false;
  bool warned_ = false;
};

}  // namespace iron
