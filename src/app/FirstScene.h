// How a run starts: the scene named on the command line (else the first registered one), with
// the level the command line chose, as the level selection would have set it.
#pragma once

#include "app/RunOptions.h"

namespace iron {

class SceneManager;

enum class FirstScene { Loaded, NoneRegistered, Unknown };

// An unknown scene is reported on stderr with the scenes there are.
FirstScene LoadFirstScene(SceneManager& scenes, const RunOptions& options);

}  // namespace iron
