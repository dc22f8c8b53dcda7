// AudioMixer: the engine-wide side of sound. It holds the global pause and volume the
// listener sets, and at the end of every frame gives the output the voices of the active
// scene, most important first. A front end installs its own output with SetOutput.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/FrameSystem.h"

namespace iron {

class AudioMixer final : public FrameSystem {
 public:
  static constexpr std::size_t kDefaultMaxVoices = 32;

  AudioMixer();

  // The mixer of the current engine.
  static AudioMixer& Get();

  bool paused = false;
  float volume = 1;
  // Under `volume`: sources marked as music play at the first, every other sound at the second.
  float musicVolume = 1;
  float effectsVolume = 1;
  // Voices beyond this many (the least important) are not handed to the output.
  std::size_t maxVoices = kDefaultMaxVoices;

  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& Output() { return *output_; }
  // The headless output, when that is the one installed.
  HeadlessAudioOutput* Headless() { return dynamic_cast<HeadlessAudioOutput*>(output_.get()); }

  void EndOfFrame() override;
  // What would be submitted now, most important first, without the cap.
  std::vector<AudioVoice> CollectVoices() const;

 private:
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace iron
