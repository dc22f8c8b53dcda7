// The dragon's model: a long scaled body with a golden belly, a neck rising to a horned head
// with a jaw that opens, two wide membrane wings that flap about the shoulders, folded legs,
// back spines and a three-part tail ending in a spade, about 6 m from snout to tail and 9 m
// across the wings. The root is the body's centre; everything hangs under "Model" (what leans
// in flight). Joints by name: "Neck", "Head", "Jaw", "Wing_L", "Wing_R", "Tail1".."Tail3", and
// "Mouth" at the tip of the snout, where the breath comes out.
//
// Its animator controller "Dragon": "Fly" (looping; float "Forward" sets the wings' pace),
// "Fly Flame Attack" on trigger "FlyFlame" (events Roar, FireThrow, FireThrowOff), "FireBall"
// on trigger "FireBall" (ThrowFireBall at the throw frame) and "Jumping" on trigger "Jumping"
// (WingBeat), each going back to "Fly" at its end.
#pragma once

#include <memory>

#include "scenes/kit/ModelBuilder.h"

namespace iron {

class AnimatorController;
class GameObject;
class Scene;

struct DragonModel {
  static constexpr float kBodyRadius = 1.0f;   // of the sphere that stands for it in physics
  static constexpr float kBodyHeight = 1.4f;   // the body's centre above the root
  static constexpr float kBreathLength = 2.4f; // seconds of "Fly Flame Attack"
  static constexpr float kThrowLength = 0.9f;  // seconds of "FireBall"

  // Standing on its root, facing +Z.
  static GameObject* Build(Scene& scene, const ModelPlacement& placement = {});
  static std::shared_ptr<const AnimatorController> Controller();
};

}  // namespace iron
