/*
 * Moves play positions on at the start of a frame and, when the mixer asks for voices, works out
 * how loud and how far to one side each source is heard. Sources and listeners join and leave
 * through Add and Remove. The lists hold plain pointers that this class does not own, so a member
 * must be removed before it is destroyed. The final mixing values are passed to the source, which
 * appends its own voices to the shared output.
 */
#include "platform/audio/AudioWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace iron {

AudioWorld* AudioWorld::Of(Scene& scene) { return scene.FindSystem<AudioWorld>(); }

const AudioListener* AudioWorld::ActiveListener() const {
  // When the front listener is removed, the next oldest takes over.
  return listeners_.empty() ? nullptr : listeners_.front();
}

void AudioWorld::FrameStart() {
  const bool paused = AudioMixer::Get().paused;
  const double step = Time::UnscaledDeltaTime();
  // Advancing never stops a source from being live, so the list cannot change under us.
  for (AudioSource* source : sources_) {
    if (!source->HeldByListenerPause(paused)) source->Advance(step);
  }
}

void AudioWorld::CollectVoices(const AudioMixer& mixer, std::vector<AudioVoice>& out) const {
  const AudioListener* listener = ActiveListener();
  for (const AudioSource* source : sources_) {
    float distanceGain = 1, pan = 0;
    // A clamp alone would let NaN through, so a blend that is not finite counts as 0.
    const float blend =
        std::isfinite(source->spatialBlend) ? std::clamp(source->spatialBlend, 0.0f, 1.0f) : 0.0f;
    if (listener != nullptr && blend > 0) {
      const Transform* ear = listener->transform();
      const Vector3 offset = source->transform()->Position() - ear->Position();
      const float d = offset.Magnitude();
      // The floor keeps `nearest` above zero, so a source right at the ear takes the full-level
      // branch and nothing is divided by zero.
      const float nearest = std::max(0.01f, source->minDistance);
      // Falls off as nearest / d, as a sound does in the open, and is gone past maxDistance.
      float fall = d <= nearest ? 1.0f : nearest / d;
      if (d > source->maxDistance) fall = 0;
      // With blend 0.5, nearest 1 and d 4, fall is 0.25 and the gain is 0.5 + 0.125 = 0.625. Past
      // maxDistance the unplaced half still sounds, at 0.5.
      distanceGain = 1 - blend + blend * fall;
      pan = blend * Vector3::Dot(offset.Normalized(), ear->Right());
    }
    const float channel = source->music ? mixer.musicVolume : mixer.effectsVolume;
    const float gain = std::isfinite(channel) ? std::clamp(channel, 0.0f, 1.0f) : 1.0f;
    source->CollectVoices(mixer.volume * gain, distanceGain, pan, mixer.paused, out);
  }
}

void AudioWorld::Add(AudioSource& source) {
  // A source listed twice would advance twice in a frame and sound twice.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void AudioWorld::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioWorld::Add(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
    listeners_.push_back(&listener);
  }
}

void AudioWorld::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

}  // namespace iron
