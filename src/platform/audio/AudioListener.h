// AudioListener: the ear of the scene, usually on the main camera; spatial sounds are heard
// from its position. Its class-wide pause and volume act on all sound.
#pragma once

#include "platform/core/Behaviour.h"

namespace iron {

class AudioListener final : public Behaviour {
 public:
  // While paused, every source holds its position (except those told to ignore the pause).
  static bool pause();
  static void SetPause(bool paused);
  // 0..1, applied to every voice.
  static float volume();
  static void SetVolume(float volume);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace iron
