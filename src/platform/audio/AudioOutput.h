// AudioOutput: where the sounds of the frame go. At the end of every frame the mixer hands the
// output the voices that should be sounding, most important first; the desktop front end
// plays them on a sound device, the headless output only keeps what it was given.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace iron {

// One sound that should be playing: a source's clip or one of its one-shots.
struct AudioVoice {
  std::uint64_t id = 0;  // the same while the sound plays on; a new id is a new start
  std::shared_ptr<const AudioClip> clip;
  float gain = 1;  // source volume, one-shot scale, listener volume and distance; 0 muted
  float pan = 0;   // -1 left .. 1 right
  float pitch = 1;
  bool loop = false;
  bool paused = false;  // the source, or all sound, is paused: hold the position
  double position = 0;  // seconds into the clip
  int priority = 128;   // 0 most important .. 256 least
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called once per frame with every voice that should sound (none: silence). A voice whose
  // id is no longer listed has ended or was stopped.
  virtual void Submit(const std::vector<AudioVoice>& voices) = 0;
};

// The output of headless runs and tests: nothing is heard, but what would be is kept.
class HeadlessAudioOutput final : public AudioOutput {
 public:
  static constexpr std::size_t kHistory = 256;

  void Submit(const std::vector<AudioVoice>& voices) override;

  const std::vector<AudioVoice>& Current() const { return current_; }
  // Names of the clips that started, oldest first (the last kHistory of them).
  const std::deque<std::string>& Started() const { return started_; }
  std::size_t StartCount() const { return startCount_; }

 private:
  std::vector<AudioVoice> current_;
  std::deque<std::string> started_;
  std::size_t startCount_ = 0;
};

}  // namespace iron
