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

std::vector<AudioVoice> AudioMixer::CollectVoices() const {
  std::vector<AudioVoice> voices;
  if (!Engine::HasCurrent()) return voices;
  if (const AudioWorld* world = AudioWorld::Of(Engine::Current().ActiveScene())) {
    world->CollectVoices(*this, voices);
  }
  std::stable_sort(voices.begin(), voices.end(), [](const AudioVoice& a, const AudioVoice& b) {
    return a.priority < b.priority;
  });
  return voices;
}

void AudioMixer::EndOfFrame() {
  std::vector<AudioVoice> voices = CollectVoices();
  if (voices.size() > maxVoices) voices.resize(maxVoices);
  output_->Submit(voices);
}

}  // namespace iron
