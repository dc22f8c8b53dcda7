// What the player sees over the gameplay scene: the health bar, the score against the level's
// target, the coins and gems of this level, the crosshair, reward and pickup pop-ups, each
// form's on-screen controls and its panel of transform buttons (with their keys shown). It
// lies under the level's own panels (pause, outcome), on a canvas of its own.
#pragma once

#include <string>

#include "platform/math/Vector2.h"

namespace iron {

class Handler;
class Scene;
class Transform;

void BuildGamePlayHud(Scene& scene, Handler& handler);

// The HUD's touch controls, for other panels of the scene: a stick in the bottom-left corner
// feeding two named axes, and a button (placed from the bottom-right corner) that holds a
// touch-input button down while pressed.
void HudTouchStick(Transform* panel, const std::string& horizontal, const std::string& vertical);
void HudHoldButton(Transform* panel, const std::string& name, const std::string& label,
                   const std::string& input, Vector2 position);

}  // namespace iron
