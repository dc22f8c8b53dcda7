/*
 * Renders lists of tones into mono samples and wraps them as clips. MakeClip calls Render, which
 * has AddTone add each tone into one shared buffer, then fits the buffer to the asked length and
 * clamps it. Within a tone, an oscillator sample passes through the low-pass filter, then the
 * volume and the envelope. Phase, held noise and filter state are local to one AddTone call, so
 * tones affect each other only by being summed.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Debug.h"

namespace iron {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kLongest = 60;  // seconds; longer sounds are cut

// Guards the tone's numbers before they reach a clamp or a cast to an integer, where NaN would
// pass through or be undefined.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A tiny PCG32 of the synthesiser's own: noise must not depend on the game's generator.
struct Noise {
  std::uint64_t state;
  // The seed is widened before the shift so its top bit is kept. The first output is thrown away,
  // so close seeds do not start from barely mixed states.
  explicit Noise(std::uint32_t seed) : state((static_cast<std::uint64_t>(seed) << 1) | 1u) {
    Next();
  }
  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by 0 to 31 bits. The mask turns a left shift of 32, which is undefined when
    // `rot` is 0, into a shift of 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
  // result runs from -1 to just under 1.
  float Signed() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 23) - 1.0f; }
};

// With attack 0.005, decay 0.05 and sustain 0.8, the level at t = 0.03 is 1 - 0.2 * 0.025 / 0.05 =
// 0.9. A zero attack or decay is never divided by, because its branch cannot then be taken.
float EnvelopeAt(const Synth::Envelope& e, float t, float duration) {
  const float attack = std::max(0.0f, Finite(e.attack, 0));
  const float decay = std::max(0.0f, Finite(e.decay, 0));
  const float sustain = std::clamp(Finite(e.sustain, 1), 0.0f, 1.0f);
  const float release = std::clamp(Finite(e.release, 0), 0.0f, duration);
  float level;
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1 - (1 - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  const float untilEnd = duration - t;
  // Release scales whatever level was reached, so a tone too short to finish its attack or decay
  // still fades out.
  if (release > 0 && untilEnd < release) level *= std::max(0.0f, untilEnd / release);
  return level;
}

// Glides evenly in pitch (geometrically in Hz) from `from` to `to`.
double Glide(double from, double to, double fraction) {
  // The ratio needs both ends positive. A starting cut-off of 0 therefore stays 0, and the tone is
  // unfiltered even if endLowPass is set. Halfway from 440 to 880 gives about 622, not 660.
  if (to <= 0 || from <= 0) return from;
  return from * std::pow(to / from, fraction);
}
}  // namespace

Synth::Synth(std::uint32_t seed, int sampleRate)
    : seed_(seed), rate_(std::clamp(sampleRate, 8000, 96000)) {}

float Synth::Note(float semitonesFromA4) {
  // Twelve semitones double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
  return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

void Synth::AddTone(const Tone& tone, std::uint32_t toneSeed, std::vector<float>& out) const {
  const float duration = std::clamp(Finite(tone.duration, 0), 0.0f, kLongest);
  const float start = std::clamp(Finite(tone.start, 0), 0.0f, kLongest);
  const double base = std::max(1.0f, Finite(tone.frequency, 440));
  const double end = Finite(tone.endFrequency, 0) > 0 ? tone.endFrequency : base;
  const double cutStart = std::max(0.0f, Finite(tone.lowPass, 0));
  const double cutEnd = Finite(tone.endLowPass, 0) > 0 ? tone.endLowPass : cutStart;
  const float volume = Finite(tone.volume, 0);
  const float duty = std::clamp(Finite(tone.duty, 0.5f), 0.01f, 0.99f);
  const auto first = static_cast<std::size_t>(start * static_cast<float>(rate_));
  const auto count = static_cast<std::size_t>(duration * static_cast<float>(rate_));
  // The buffer only grows here, so earlier, longer tones keep their tails, and a gap before a late
  // start is silence.
  if (out.size() < first + count) out.resize(first + count, 0.0f);

  Noise noise(toneSeed);
  double phase = 0;
  float held = noise.Signed();
  float filtered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double fraction = duration > 0 ? t / duration : 0;
    double f = Glide(base, end, fraction);
    if (tone.vibratoRate > 0 && tone.vibratoDepth != 0) {
      f *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
    }
    // Phase is summed step by step rather than computed as f * t, so a glide or vibrato bends the
    // pitch without jumps in the wave.
    phase += f / rate_;
    if (phase >= 1) {
      // Taking off the whole part handles a frequency above the sample rate, where one step can
      // cross several periods. Noise draws one new value per wrap, so 2205 Hz at a rate of 22050
      // holds each for about ten samples.
      phase -= std::floor(phase);
      held = noise.Signed();
    }
    float sample = 0;
    switch (tone.wave) {
      case Waveform::Sine: sample = static_cast<float>(std::sin(kTwoPi * phase)); break;
      case Waveform::Square: sample = phase < duty ? 1.0f : -1.0f; break;
      case Waveform::Triangle: sample = static_cast<float>(4 * std::fabs(phase - 0.5) - 1); break;
      case Waveform::Saw: sample = static_cast<float>(2 * phase - 1); break;
      case Waveform::Noise: sample = held; break;
    }
    const double cut = Glide(cutStart, cutEnd, fraction);
    if (cut > 0) {
      // One-pole low-pass: the share of the step towards the new value follows the cut-off.
      const float a = static_cast<float>(1 - std::exp(-kTwoPi * cut / rate_));
      // A cut-off of 1000 Hz at a rate of 22050 makes `a` about 0.25, so the output closes a
      // quarter of the gap per sample.
      filtered += a * (sample - filtered);
      sample = filtered;
    }
    out[first + i] += sample * volume * EnvelopeAt(tone.envelope, static_cast<float>(t), duration);
  }
}

std::vector<float> Synth::Render(const std::vector<Tone>& tones, float length) const {
  std::vector<float> out;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // Each tone draws its noise from its own stream, so adding a tone leaves the others alone.
    AddTone(tones[i], seed_ * 2654435761u + static_cast<std::uint32_t>(i) * 40503u + 1u, out);
  }
  // A positive length cuts longer sounds and pads shorter ones with silence. Zero, negative or
  // non-finite lengths leave the buffer as the tones made it.
  if (Finite(length, 0) > 0) {
    out.resize(static_cast<std::size_t>(std::min(length, kLongest) * static_cast<float>(rate_)),
               0.0f);
  }
  // Clamping waits until all tones are summed: two peaks of 0.8 together make 1.6 and are cut to
  // 1, while opposite peaks cancel unharmed.
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

std::shared_ptr<AudioClip> Synth::MakeClip(std::string name, const std::vector<Tone>& tones,
                                           float length) const {
  std::vector<float> samples = Render(tones, length);
  if (samples.empty()) {
    Debug::LogWarning("Synthesised sound '" + name + "' is silent and empty");
    // One zero sample keeps the clip from being created with no data.
    samples.push_back(0.0f);
  }
  return AudioClip::Create(std::move(name), std::move(samples), 1, rate_);
}

}  // namespace iron
