// AudioWorld: the sound sources and listeners of one scene. At the start of every frame it
// moves the play position of every sounding source on by the frame's real time (sound does
// not slow with the time scale; the listener's pause holds it), so isPlaying follows the
// clip's length headless as it would on a device.
#pragma once

#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/FrameSystem.h"

namespace iron {

class AudioListener;
class AudioMixer;
class AudioSource;
class Scene;

class AudioWorld final : public FrameSystem {
 public:
  explicit AudioWorld(Scene&) {}

  static AudioWorld* Of(Scene& scene);

  void FrameStart() override;

  // Live members in the order they became live; walk them within one call.
  const std::vector<AudioSource*>& Sources() const { return sources_; }
  const std::vector<AudioListener*>& Listeners() const { return listeners_; }
  // The listener whose position spatial sounds are heard from: the first live one.
  const AudioListener* ActiveListener() const;

  void CollectVoices(const AudioMixer& mixer, std::vector<AudioVoice>& out) const;

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace iron
