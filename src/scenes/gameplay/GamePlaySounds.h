// The gameplay scene's sounds, synthesised when the scene is built: two background music
// loops, the last-seconds countdown beat and the level-complete and level-failed jingles.
#pragma once

#include <memory>

namespace iron {

class AudioClip;

struct GamePlaySounds {
  std::shared_ptr<AudioClip> melody;
  std::shared_ptr<AudioClip> bass;
  std::shared_ptr<AudioClip> countdown;
  std::shared_ptr<AudioClip> levelComplete;
  std::shared_ptr<AudioClip> levelFailed;

  static GamePlaySounds Make();
};

}  // namespace iron
