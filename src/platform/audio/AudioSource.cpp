/*
 * Runs one main sound and a list of overlapping one-shots, each with its own id and position,
 * under a shared pause flag. Play and PlayOneShot start sounds, Advance moves them on and drops
 * the finished, and CollectVoices describes what remains for the mixer. Enabling registers the
 * source with the scene's audio world; disabling stops everything and leaves it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
std::atomic<std::uint64_t> nextVoiceId{1};
// Frame steps are floats summed into a double: a clip of exactly five steps ends on the fifth.
constexpr double kEndSlack = 1e-6;

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

float AudioSource::EffectivePitch() const {
  return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f;
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Debug::LogWarning(std::string("Cannot ") + what + " on the audio source of '" + name() +
                    "': it is not active");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  if (!clip) {
    if (!run_.warnedNoClip)
      Debug::LogWarning("Audio source on '" + name() + "' has no clip to play");
    run_.warnedNoClip = true;
    return;
  }
  // A new id makes the output treat this as a fresh start, even when the same clip was already
  // playing. The sound holds its own pointer to the clip, so changing `clip` later does not affect
  // it.
  run_.main = {nextVoiceId++, clip, 0, 1};
  run_.playing = true;
  // The flag is shared, so this also releases paused one-shots.
  run_.paused = false;
}

void AudioSource::Stop() {
  run_.playing = false;
  run_.paused = false;
  run_.main = {};
  run_.oneShots.clear();
}

void AudioSource::Pause() {
  // Pausing a silent source does nothing; otherwise the flag would hold back a one-shot started
  // later.
  if (run_.playing || !run_.oneShots.empty()) run_.paused = true;
}

void AudioSource::UnPause() { run_.paused = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogWarning("PlayOneShot on '" + name() + "' was given no clip");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
  run_.oneShots.push_back({nextVoiceId++, std::move(oneShot), 0, scale});
}

bool AudioSource::isPlaying() const {
  return !run_.paused && (run_.playing || !run_.oneShots.empty());
}

void AudioSource::SetTime(float seconds) {
  if (!run_.main.clip || !std::isfinite(seconds)) return;
  run_.main.position =
      std::clamp(static_cast<double>(seconds), 0.0, run_.main.clip->lengthAsDouble());
}

void AudioSource::Advance(double seconds) {
  if (run_.paused || seconds <= 0) return;
  // Position counts seconds of the clip, not of the game: at pitch 2, a step of 0.1 moves it by
  // 0.2.
  const double step = seconds * EffectivePitch();
  if (run_.playing) {
    Sound& s = run_.main;
    const double length = s.clip->lengthAsDouble();
    s.position += step;
    if (s.position + kEndSlack >= length) {
      if (loop && length > 0) {
        // The overshoot carries into the next pass: 2.1 in a 2-second clip becomes 0.1, so the
        // loop keeps time.
        s.position = std::fmod(s.position, length);
      } else {
        run_.playing = false;
        run_.main = {};
      }
    }
  }
  std::erase_if(run_.oneShots, [step](Sound& s) {
    s.position += step;
    return s.position + kEndSlack >= s.clip->lengthAsDouble();
  });
}

void AudioSource::CollectVoices(float listenerGain, float distanceGain, float pan,
                                bool globallyPaused, std::vector<AudioVoice>& out) const {
  // A muted source still lists its voices, with gain 0, so they keep their ids and positions.
  const float base = mute ? 0.0f : Unit(volume) * listenerGain * distanceGain;
  const bool held = run_.paused || HeldByListenerPause(globallyPaused);
  auto voice = [&](const Sound& s, float scale, bool loops) {
    AudioVoice v;
    v.id = s.id;
    v.clip = s.clip;
    v.gain = base * scale;
    v.pan = pan;
    v.pitch = EffectivePitch();
    v.loop = loops;
    v.paused = held;
    v.position = s.position;
    v.priority = std::clamp(priority, 0, 256);
    out.push_back(std::move(v));
  };
  if (run_.playing) voice(run_.main, 1, loop);
  for (const Sound& s : run_.oneShots) voice(s, s.scale, false);
}

void AudioSource::OnEnable() {
  AudioMixer::Get();  // the mixer must exist to hand the voices on
  gameObject()->scene()->GetSystem<AudioWorld>().Add(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // One-shots are cleared too, so enabling again resumes nothing; with playOnAwake the clip starts
  // over from 0.
  Stop();
  if (AudioWorld* world = gameObject()->scene()->FindSystem<AudioWorld>()) world->Remove(*this);
}

}  // namespace iron
