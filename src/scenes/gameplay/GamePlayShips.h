// The flying side of the gameplay scene: fighting ships that hunt the player and fire, carriers
// that circle over the streets and let ground robots down, and the points high above the
// crossings that the controller's waves bring them in from.
#pragma once

namespace iron {

class Handler;
class Scene;

// Gives the controller its ship and carrier templates and their spawn points.
void BuildGamePlayShips(Scene& scene, Handler& handler);

}  // namespace iron
