// The headless runner: the engine's frame loop with a fixed step and no devices.
#pragma once

#include "app/RunOptions.h"

namespace iron {

// Runs the game as the options say; returns the process exit status.
int RunHeadless(const RunOptions& options);

}  // namespace iron
