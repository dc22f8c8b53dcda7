// The gameplay screen's user interface: the countdown and objective texts, the pause button,
// and the panels of the level's end, the pause menu with its help, exit and test-button
// panels, the loading screen and the screen fader, wired to the level controller.
#pragma once

namespace iron {

class GameController;
class Scene;

// Builds the canvas and fills in the controller's panels, texts and game-over reasons.
void BuildGamePlayUi(Scene& scene, GameController& controller);

}  // namespace iron
