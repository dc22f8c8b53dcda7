#include "app/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/DriverAllocations.h"

namespace iron {

namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
// Pitch is baked into the samples in steps of this size, so a slowly bending pitch does not
// make a new copy every frame.
constexpr float kPitchStep = 0.02f;

class DeviceOutput final : public AudioOutput {
 public:
  explicit DeviceOutput(std::shared_ptr<AudioDevice> device) : device_(std::move(device)) {}
  void Submit(const std::vector<AudioVoice>& voices) override { device_->Submit(voices); }

 private:
  std::shared_ptr<AudioDevice> device_;
};

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

int PitchSteps(float pitch) {
  const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 4.0f) : 1.0f;
  return static_cast<int>(std::lround(p / kPitchStep));
}

std::uint64_t ChunkKey(const AudioClip& clip, float pitch) {
  return clip.Id() * 1024u + static_cast<std::uint64_t>(PitchSteps(pitch));
}

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::Open(std::string& note) {
  const DriverAllocations untracked;  // the sound driver's start-up tables live to the end
  std::string failure;
  if (!OpenMixer()) {
    failure = SDL_GetError();
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    // The dummy driver is never picked on its own: ask for it, so a machine without a sound
    // card (a CI box, a virtual display) still runs the sound code, silently.
    if (asked != nullptr && std::string(asked) == "dummy") {
      note = "no sound device (" + failure + "); playing without sound";
      return nullptr;
    }
    // Over the environment too: a driver named there that fails is exactly the case here.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer()) {
      note = "no sound device (" + failure + "); playing without sound";
      return nullptr;
    }
  }
  std::shared_ptr<AudioDevice> device(new AudioDevice());
  Uint16 format = 0;
  Mix_QuerySpec(&device->frequency_, &format, &device->channels_);
  device->format_ = format;
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver != nullptr ? driver : "?";
  Mix_AllocateChannels(kChannels);
  if (!failure.empty()) note = "the sound device failed (" + failure + "); using the silent driver";
  return device;
}

AudioDevice::~AudioDevice() {
  const DriverAllocations untracked;
  Mix_HaltChannel(-1);
  for (auto& [key, converted] : chunks_) Mix_FreeChunk(converted.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioOutput> AudioDevice::MakeOutput() {
  return std::make_unique<DeviceOutput>(shared_from_this());
}

Mix_Chunk* AudioDevice::ChunkFor(const AudioVoice& voice) {
  const AudioClip& clip = *voice.clip;
  const std::uint64_t key = ChunkKey(clip, voice.pitch);
  // Clip ids are never reused, so a cached conversion always belongs to this clip.
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
  if (clip.samples() <= 0) return nullptr;
  // Playing faster is the same as reading the samples at a higher rate.
  const int sourceRate = std::max(1, static_cast<int>(std::lround(
                                         clip.frequency() * PitchSteps(voice.pitch) * kPitchStep)));
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()),
                                               sourceRate, format_,
                                               static_cast<Uint8>(channels_), frequency_);
  if (stream == nullptr) return nullptr;
  const auto& data = clip.Data();
  SDL_AudioStreamPut(stream, data.data(), static_cast<int>(data.size() * sizeof(float)));
  SDL_AudioStreamFlush(stream);
  Converted converted;
  converted.clip = voice.clip;
  converted.bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
  const int got = SDL_AudioStreamGet(stream, converted.bytes.data(),
                                     static_cast<int>(converted.bytes.size()));
  SDL_FreeAudioStream(stream);
  if (got <= 0) return nullptr;
  converted.bytes.resize(static_cast<std::size_t>(got));
  converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(got));
  if (converted.chunk == nullptr) return nullptr;
  // The chunk points into `bytes`; moving the vector keeps its buffer where it is.
  return chunks_.emplace(key, std::move(converted)).first->second.chunk;
}

void AudioDevice::Submit(const std::vector<AudioVoice>& voices) {
  for (auto& [id, playing] : playing_) playing.seen = false;
  for (const AudioVoice& voice : voices) {
    if (voice.clip == nullptr) continue;
    auto it = playing_.find(voice.id);
    if (it == playing_.end()) {
      Start(voice);
    } else {
      it->second.seen = true;
      Update(voice, it->second);
    }
  }
  finished_.clear();
  for (auto& [id, playing] : playing_) {
    if (!playing.seen) finished_.push_back(id);
  }
  for (std::uint64_t id : finished_) Forget(id, playing_[id]);
  if (++submits_ % 600 == 0) DropDeadClips();
}

void AudioDevice::Start(const AudioVoice& voice) {
  Playing& playing = playing_[voice.id];
  playing.seen = true;
  Mix_Chunk* chunk = ChunkFor(voice);
  if (chunk == nullptr) return;
  playing.channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
  // No free channel: the voice stays silent rather than cutting off one that plays.
  if (playing.channel < 0) return;
  Update(voice, playing);
}

void AudioDevice::Update(const AudioVoice& voice, Playing& playing) {
  const int ch = playing.channel;
  if (ch < 0) return;
  const bool held = voice.paused || suspended_;
  if (!held && Mix_Playing(ch) == 0) {
    // The clip ran out before the engine's clock said so; the channel may serve others now.
    playing.channel = -1;
    return;
  }
  if (voice.gain != playing.gain) {
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(voice.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    playing.gain = voice.gain;
  }
  if (voice.pan != playing.pan) {
    const float pan = std::clamp(voice.pan, -1.0f, 1.0f);
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan))));
    playing.pan = voice.pan;
  }
  if (held != playing.paused) {
    held ? Mix_Pause(ch) : Mix_Resume(ch);
    playing.paused = held;
  }
}

void AudioDevice::Forget(std::uint64_t id, Playing& playing) {
  if (playing.channel >= 0) {
    Mix_HaltChannel(playing.channel);
    Mix_UnregisterAllEffects(playing.channel);
  }
  playing_.erase(id);
}

void AudioDevice::DropDeadClips() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.clip.expired()) {
      // A channel still playing the chunk would read freed memory: stop it first.
      for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
      }
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioDevice::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  for (auto& [id, playing] : playing_) {
    if (playing.channel < 0) continue;
    if (suspended) {
      Mix_Pause(playing.channel);
      playing.paused = true;
    }
  }
  // Resuming is left to the next Submit, which knows which voices the game has paused.
}

int AudioDevice::Sounding() const {
  int count = 0;
  for (const auto& [id, playing] : playing_) {
    if (playing.channel >= 0 && Mix_Playing(playing.channel) != 0 && !playing.paused) ++count;
  }
  return count;
}

}  // namespace iron
