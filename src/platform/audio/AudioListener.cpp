/*
 * Forwards the class-wide pause and volume to the current engine's mixer, and enters or leaves the
 * scene's audio world as the listener is enabled or disabled. With no current engine, setters do
 * nothing and getters answer unpaused and full volume.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Debug.h"

namespace iron {

bool AudioListener::pause() { return Engine::HasCurrent() && AudioMixer::Get().paused; }

void AudioListener::SetPause(bool paused) {
  if (Engine::HasCurrent()) AudioMixer::Get().paused = paused;
}

float AudioListener::volume() { return Engine::HasCurrent() ? AudioMixer::Get().volume : 1.0f; }

void AudioListener::SetVolume(float volume) {
  // Checked first because clamp would let NaN through to the mixer.
  if (!std::isfinite(volume)) {
    Debug::LogWarning("Listener volume is not a number; ignored");
    return;
  }
  if (Engine::HasCurrent()) AudioMixer::Get().volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() { gameObject()->scene()->GetSystem<AudioWorld>().Add(*this); }

void AudioListener::OnDisable() {
  if (AudioWorld* world = gameObject()->scene()->FindSystem<AudioWorld>()) world->Remove(*this);
}

}  // namespace iron
