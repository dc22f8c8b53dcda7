// The desktop game: a window, sound, and the engine's frame loop driven by real time, drawing
// every frame and taking device input, screenshots (F12, or --screenshot at a frame) and the
// frame-time readout (F3).
#pragma once

#include <functional>

#include "app/RunOptions.h"

namespace iron {

class SceneManager;

using SceneRegistration = std::function<void(SceneManager&)>;

// Runs the game in a window as the options say; returns the process exit status. The scenes
// come from `registerScenes` (the game's own unless a test gives others).
int RunDesktop(const RunOptions& options, const SceneRegistration& registerScenes);
int RunDesktop(const RunOptions& options);

}  // namespace iron
