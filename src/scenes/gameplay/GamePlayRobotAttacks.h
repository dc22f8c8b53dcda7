// The robot form's attacks in the gameplay scene: the combo's hit boxes on its fists and feet
// with their splashes and impacts, the fire ball held in the hand and thrown, the super punch's
// leap and landing blasts, the heavy punch, and their buttons (with keys) on the robot's
// control panel.
#pragma once

namespace iron {

class Handler;
class Scene;

// After the player's forms and the HUD are built.
void BuildRobotAttacks(Scene& scene, Handler& handler);

}  // namespace iron
