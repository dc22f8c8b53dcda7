// The dragon as the player's form: its kit model with a physical body that flies, its animator
// and pose, health and radar mark; then, once the HUD is up, its breath (a flame jet that
// burns what it touches), its fire balls with their burst, its sounds and its on-screen
// buttons and look pad.
#pragma once

#include "platform/math/Vector3.h"

namespace iron {

class GameObject;
class Handler;
class Scene;

// The form, standing at `at`; it lifts off by itself when play starts.
GameObject* BuildDragonForm(Scene& scene, Vector3 at);
// Its attacks and controls; the HUD must be built (the dragon is the handler's first form).
void BuildDragonAttacks(Scene& scene, Handler& handler);

}  // namespace iron
