#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"

namespace iron {

void RegisterGameScenes(SceneManager& /*scenes*/) {
  // Each scene's builder registers here as it is written.
}

}  // namespace iron
