// The rolling animal form's model: a striped ball that rolls and, riding on it, a round-eared
// head with a snout that turns to face where the ball goes. The root holds the two side by side
// as its children, the head first ("Head", child 0) and the ball second ("Body", child 1), so
// the ball can roll away under physics while the head is kept on it.
#pragma once

#include "scenes/kit/ModelBuilder.h"

namespace iron {

class GameObject;
class Scene;

struct AnimalModel {
  static constexpr float kBallRadius = 0.8f;

  // The root, with the ball centred kBallRadius above it.
  static GameObject* Build(Scene& scene, const ModelPlacement& placement = {});
};

}  // namespace iron
