// Synth: a small deterministic synthesiser for the game's sounds. A sound is a list of tones
// (oscillators with a pitch sweep, an envelope and a low-pass filter) rendered into a clip. The
// same tones and seed always give the same samples, on every machine, so sounds need no files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace iron {

class Synth {
 public:
  enum class Waveform { Sine, Square, Triangle, Saw, Noise };

  // Attack and decay in seconds, then `sustain` (a level) until `release` seconds before the
  // tone's end.
  struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
  };

  struct Tone {
    Waveform wave = Waveform::Sine;
    float start = 0;  // seconds into the sound
    float duration = 0.2f;
    float frequency = 440;   // Hz at the start; for noise, how often a new value is drawn
    float endFrequency = 0;  // Hz at the end (an even glide in pitch); 0 keeps the start
    float volume = 0.5f;
    Envelope envelope;
    float lowPass = 0;       // cut-off in Hz at the start; 0 leaves the tone unfiltered
    float endLowPass = 0;    // cut-off at the end; 0 keeps the start
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones
    float duty = 0.5f;       // share of a square wave's period that is high
  };

  static constexpr int kDefaultRate = 22050;

  explicit Synth(std::uint32_t seed = 1, int sampleRate = kDefaultRate);

  int sampleRate() const { return rate_; }

  // Mono samples of the tones mixed, as long as `length` seconds (0: until the last tone
  // ends), clamped to -1..1.
  std::vector<float> Render(const std::vector<Tone>& tones, float length = 0) const;
  std::shared_ptr<AudioClip> MakeClip(std::string name, const std::vector<Tone>& tones,
                                      float length = 0) const;

  // Frequency of a note: semitones above (or below) A4 at 440 Hz.
  static float Note(float semitonesFromA4);

 private:
  void AddTone(const Tone& tone, std::uint32_t toneSeed, std::vector<float>& out) const;

  std::uint32_t seed_;
  int rate_;
};

}  // namespace iron
