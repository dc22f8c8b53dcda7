// AudioSource: plays a clip (music, engine hum) and one-shot effects from its object. It keeps
// its own play state and position, so isPlaying answers the same headless as on a device:
// true while the clip or a one-shot sounds, false once a clip that does not loop has run out,
// and false while the source is paused. Turning the source (or its object) off stops it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Behaviour.h"

namespace iron {

class AudioSource final : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // play-rate factor
  bool loop = false;
  int priority = 128;  // 0 most important .. 256 least
  bool mute = false;
  bool playOnAwake = true;  // plays `clip` each time the source goes live
  bool ignoreListenerPause = false;
  bool music = false;  // plays at the mixer's music volume, not its effects volume
  float spatialBlend = 0;  // 0 heard the same everywhere .. 1 placed in the world
  float minDistance = 1;
  float maxDistance = 500;

  // Plays `clip` from the start (the start of a paused clip too).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever this source is playing, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

  bool isPlaying() const;
  bool isPaused() const { return run_.paused; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(run_.main.position); }
  void SetTime(float seconds);

  // Moves the play position on by `seconds` of real time (the audio world's frame step).
  void Advance(double seconds);
  // The voices this source sounds, for the mixer.
  void CollectVoices(float listenerGain, float distanceGain, float pan, bool globallyPaused,
                     std::vector<AudioVoice>& out) const;
  bool HeldByListenerPause(bool globallyPaused) const {
    return globallyPaused && !ignoreListenerPause;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Sound {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;
    float scale = 1;
  };
  // Play state: a copy starts silent.
  struct Run {
    bool playing = false;  // the clip (not the one-shots)
    bool paused = false;
    bool warnedNoClip = false;
    Sound main;
    std::vector<Sound> oneShots;
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
  };

  float EffectivePitch() const;
  bool CanPlay(const char* what) const;

  Run run_;
};

}  // namespace iron
