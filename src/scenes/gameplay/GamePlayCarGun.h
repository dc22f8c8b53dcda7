// The car form's gun: a roof mount on Car_Player that fires tracer rounds where the screen
// centre looks, with its flash, impacts and shot sound, and the GUN button (key G) on the
// car's panel.
#pragma once

namespace iron {

class Handler;
class Scene;

// After the player and the HUD are built.
void BuildCarGun(Scene& scene, Handler& handler);

}  // namespace iron
