// The headless runner: the engine's frame loop with a fixed step and no devices.
#pragma once

#include <functional>

#include "app/RunOptions.h"

namespace iron {

class Engine;

// Runs the game as the options say; returns the process exit status. `atEnd` sees the engine
// as the last frame left it (tests read the run's end state there).
int RunHeadless(const RunOptions& options);
int RunHeadless(const RunOptions& options, const std::function<void(Engine&)>& atEnd);

}  // namespace iron
