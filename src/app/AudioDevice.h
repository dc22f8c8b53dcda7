// The sound device through SDL_mixer: plays the voices the engine's mixer hands out each frame
// (clip, volume, pan, loop, pause; pitch by resampling), one mixer channel per voice. No
// device is not an error: the engine then keeps its sources' state without sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace iron {

class AudioDevice : public std::enable_shared_from_this<AudioDevice> {
 public:
  static constexpr int kChannels = 32;

  // The device, or null with `note` saying why there is no sound. When the system's driver
  // fails, the silent dummy driver is tried before giving up.
  static std::shared_ptr<AudioDevice> Open(std::string& note);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // What the engine's mixer is given: it hands every frame's voices to this device.
  std::unique_ptr<AudioOutput> MakeOutput();
  void Submit(const std::vector<AudioVoice>& voices);
  // Holds every sound while the window is in the background, without touching game state.
  void SetSuspended(bool suspended);
  bool Suspended() const { return suspended_; }
  const std::string& DriverName() const { return driver_; }
  // Channels playing a voice now.
  int Sounding() const;

 private:
  struct Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  struct Playing {
    int channel = -1;  // -1 once the channel has finished with this voice
    float gain = -1;
    float pan = 2;
    bool paused = false;
    bool seen = false;
  };

  AudioDevice() = default;
  Mix_Chunk* ChunkFor(const AudioVoice& voice);
  void Start(const AudioVoice& voice);
  void Update(const AudioVoice& voice, Playing& playing);
  void Forget(std::uint64_t id, Playing& playing);
  // Frees the conversions of clips nobody holds any more.
  void DropDeadClips();

  int frequency_ = 0;
  std::uint16_t format_ = 0;
  int channels_ = 0;
  std::string driver_;
  bool suspended_ = false;
  std::unordered_map<std::uint64_t, Converted> chunks_;  // by clip id and pitch
  std::unordered_map<std::uint64_t, Playing> playing_;   // by voice id
  std::vector<std::uint64_t> finished_;
  std::uint64_t submits_ = 0;
};

}  // namespace iron
