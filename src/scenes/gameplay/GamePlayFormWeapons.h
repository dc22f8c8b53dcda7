// The forms' heavier weapons: the car's laser and rocket pod beside its roof gun, and the
// robot's shoulder shotgun, each with its on-screen button (and keys), the button's cool-down
// dial, their looks, impacts, blasts and sounds.
#pragma once

namespace iron {

class Handler;
class Scene;

// After the player's forms and the HUD are built.
void BuildFormWeapons(Scene& scene, Handler& handler);

}  // namespace iron
