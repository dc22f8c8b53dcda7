// The robot's aim-and-shoot mode in the gameplay scene: the rifle (holstered on the back, in
// hand while aiming), the over-the-shoulder view, the pooled bullets and their impacts, the
// aim crosshair and rounds count on the HUD, and the AIM and FIRE buttons.
#pragma once

namespace iron {

class Handler;
class Scene;

// After the player's forms and the HUD are built.
void BuildAimShoot(Scene& scene, Handler& handler);

}  // namespace iron
