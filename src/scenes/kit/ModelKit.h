// The kit's models, built from primitives in the palette's shared materials: a robot, a car, a
// building and a flying ship, each a few lines in a scene builder:
//
//   ModelKit::Sun(scene);
//   GameObject* robot = ModelKit::Robot(scene, {.position = {0, 0, 5}});
//   GameObject* car = ModelKit::Car(scene, {.position = {4, 0, 8}});
//
// Parts carry plain names (the robot's "Hips", "Head", "LeftArm", ...; the car's "Body" and
// "Wheel_FL"; the ship's "Hull" and "Exhaust") so poses and effects can find them. The car and
// the ship hum from a looping source placed in the world, the robot has a quiet source for
// its footsteps, and the ship trails a particle exhaust.
#pragma once

#include "scenes/kit/ModelBuilder.h"

namespace iron {

class GameObject;
class Light;
class Scene;

class ModelKit {
 public:
  // About 2 m tall, standing on its root, facing +Z.
  static GameObject* Robot(Scene& scene, const ModelPlacement& placement = {});
  // The robot built bigger and heavier-set, its plates in its own body material.
  static GameObject* HeavyRobot(Scene& scene, const ModelPlacement& placement = {});
  // 4 m long along +Z, wheels on the ground at the root.
  static GameObject* Car(Scene& scene, const ModelPlacement& placement = {});
  // The car with a body box, a 1200 kg rigid body and a car controller: drivable as it stands
  // (it reads the touch inputs; clear `canControl` to drive it from code).
  static GameObject* DrivableCar(Scene& scene, const ModelPlacement& placement = {});
  // A block of `floors` storeys of 3 m on a `width` x `depth` footprint, standing on the root.
  static GameObject* Building(Scene& scene, const ModelPlacement& placement = {}, int floors = 5,
                              float width = 10, float depth = 10);
  // About 6 m across, centred on the root, nose along +Z.
  static GameObject* Ship(Scene& scene, const ModelPlacement& placement = {});
  // A low afternoon sun and the scene's ambient light.
  static Light* Sun(Scene& scene);
};

}  // namespace iron
