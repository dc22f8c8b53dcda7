// The rolling animal's touch controls and special attack in the gameplay scene: the stick and
// jump button drive the ball (beside the keys), the chosen character's trail streams behind it,
// it rumbles as it rolls, and the SPIN button (with its keys) wraps it in a spinning, crackling
// sphere that hurts, wrecks and knocks away what it rolls into, then waits before it returns.
#pragma once

namespace iron {

class Handler;
class Scene;

// After the player's forms and the HUD are built.
void BuildRolling(Scene& scene, Handler& handler);

}  // namespace iron
