// What the player sees over the gameplay scene: the health bar, the score against the level's
// target, the coins and gems of this level, the crosshair, reward and pickup pop-ups, each
// form's on-screen controls and its panel of transform buttons (with their keys shown). It
// lies under the level's own panels (pause, outcome), on a canvas of its own.
#pragma once

namespace iron {

class Handler;
class Scene;

void BuildGamePlayHud(Scene& scene, Handler& handler);

}  // namespace iron
