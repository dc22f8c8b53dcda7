#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/audio/AudioWorld.h"
#include "platform/core/Engine.h"

namespace iron {

AudioMixer::AudioMixer() : output_(std::make_unique<HeadlessAudioOutput>()) {}

AudioMixer& AudioMixer::Get() { return Engine::Current().GetSystem<AudioMixer>(); }

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : std::make_unique<HeadlessAudioOutput>();
}

namespace {

// By priority, keeping the order of equals; in place, so no buffer is allocated.
void SortByPriority(std::vector<AudioVoice>& voices) {
  for (std::size_t i = 1; i < voices.size(); ++i) {
    for (std::size_t j = i; j > 0 && voices[j].priority < voices[j - 1].priority; --j) {
      std::swap(voices[j], voices[j - 1]);
    }
  }
}

void Collect(const AudioMixer& mixer, std::vector<AudioVoice>& voices) {
  voices.clear();
  if (!Engine::HasCurrent()) return;
  if (const AudioWorld* world = AudioWorld::Of(Engine::Current().ActiveScene())) {
    world->CollectVoices(mixer, voices);
  }
  SortByPriority(voices);
}

}  // namespace

std::vector<AudioVoice> AudioMixer::CollectVoices() const {
  std::vector<AudioVoice> voices;
  Collect(*this, voices);
  return voices;
}

void AudioMixer::EndOfFrame() {
  // Kept from frame to frame so a steady frame allocates nothing.
  static std::vector<AudioVoice> voices;
  Collect(*this, voices);
  if (voices.size() > maxVoices) voices.resize(maxVoices);
  output_->Submit(voices);
}

}  // namespace iron
