// The game's sounds, synthesised at start from fixed tones and a seed, so every run (and every
// machine) hears the same thing and the repository holds no sound files.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace iron {

struct SoundKit {
  std::shared_ptr<AudioClip> explosion;
  std::shared_ptr<AudioClip> shot;
  std::shared_ptr<AudioClip> laserHum;  // loops seamlessly
  std::shared_ptr<AudioClip> pickupChime;
  std::shared_ptr<AudioClip> transformSweep;  // a machine folding into another machine
  std::shared_ptr<AudioClip> morphWarble;     // a body turning into the rolling animal
  std::shared_ptr<AudioClip> footstep;
  std::shared_ptr<AudioClip> jump;
  std::shared_ptr<AudioClip> countdownBeep;
  std::shared_ptr<AudioClip> winStinger;
  std::shared_ptr<AudioClip> failStinger;
  std::shared_ptr<AudioClip> musicLoop;  // loops seamlessly, 8 s
  std::shared_ptr<AudioClip> click;
  std::shared_ptr<AudioClip> rolling;  // loops seamlessly
  std::shared_ptr<AudioClip> engine;   // loops seamlessly
  std::shared_ptr<AudioClip> wind;     // a storm's howl; loops seamlessly, 4 s
  std::shared_ptr<AudioClip> roar;     // the dragon's
  std::shared_ptr<AudioClip> breath;   // a flame breath; loops seamlessly, 1 s
  std::shared_ptr<AudioClip> whoosh;   // a fire ball thrown

  static constexpr std::uint32_t kSeed = 20240611u;

  // The run's sounds, made on first use.
  static const SoundKit& Get();
  static SoundKit Make(std::uint32_t seed);
};

}  // namespace iron
