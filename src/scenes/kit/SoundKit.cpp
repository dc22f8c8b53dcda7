/*
 * Builds the game's sounds as lists of synthesiser tones and renders each list into an audio clip.
 * Every sound has a recipe function that fills its tones through Make for the basic fields and
 * often Sweep for a slide in pitch or filter, then sets filter, duty or vibrato by hand where
 * needed. SoundKit::Make passes the recipes to one seeded Synth, and Get keeps a single finished
 * kit for the run. A tone's start and duration are seconds within its own clip.
 */
#include "scenes/kit/SoundKit.h"

#include <vector>

#include "platform/audio/Synth.h"

namespace iron {

namespace {
using Tone = Synth::Tone;
using Wave = Synth::Waveform;
using Envelope = Synth::Envelope;

// No fade in or out at full level, which the looping sounds need: a fade at either end would be
// heard as a dip at every repeat.
constexpr Envelope kFlat{0, 0, 1, 0};
constexpr Envelope kPluck{0.002f, 0.1f, 0.4f, 0.15f};

Tone Make(Wave wave, float start, float duration, float frequency, float volume,
          Envelope envelope = {}) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.duration = duration;
  t.frequency = frequency;
  t.volume = volume;
  t.envelope = envelope;
  return t;
}

// Overwrites all three fields, even with the default zeros, so a cutoff set before the call is
// lost; Roar sets its body's lowPass afterwards for that reason. Noise tones pass 0 as the end
// frequency and shape only the filter.
Tone Sweep(Tone t, float endFrequency, float lowPass = 0, float endLowPass = 0) {
  t.endFrequency = endFrequency;
  t.lowPass = lowPass;
  t.endLowPass = endLowPass;
  return t;
}

// Semitones count from A4: N(3) is C5, N(-9) is C4, and adding 12 goes up an octave.
float N(float semitones) { return Synth::Note(semitones); }

// The noise's cutoff falls from 4000 to 150, turning a bright crack into a dull rumble, while a
// sine dropping from 80 to 35 gives the thump for the first half.
std::vector<Tone> Explosion() {
  return {Sweep(Make(Wave::Noise, 0, 1.2f, 6000, 0.9f, {0.002f, 0.3f, 0.4f, 0.8f}), 0, 4000, 150),
          Sweep(Make(Wave::Sine, 0, 0.6f, 80, 0.8f, {0.002f, 0.2f, 0.3f, 0.3f}), 35)};
}

std::vector<Tone> Shot() {
  return {
      Sweep(Make(Wave::Noise, 0, 0.12f, 9000, 0.7f, {0.001f, 0.05f, 0.3f, 0.06f}), 0, 6000, 1500),
      Sweep(Make(Wave::Square, 0, 0.1f, 900, 0.3f, {0.001f, 0.03f, 0.5f, 0.05f}), 200)};
}

// Whole cycles in one second for every tone, so the end meets the start.
std::vector<Tone> LaserHum() {
  // Two saws 1 Hz apart beat once a second, so the slow throb also completes one whole turn per
  // loop. Retuning one by a fraction of a hertz would break the join.
  Tone a = Make(Wave::Saw, 0, 1, 110, 0.3f, kFlat);
  Tone b = Make(Wave::Saw, 0, 1, 111, 0.3f, kFlat);
  a.lowPass = b.lowPass = 1400;
  return {a, b, Make(Wave::Sine, 0, 1, 220, 0.2f, kFlat)};
}

// The second note lies seven semitones above the first, a fifth, and enters at 0.08 s while the
// first still sounds.
std::vector<Tone> PickupChime() {
  return {Make(Wave::Sine, 0, 0.15f, N(19), 0.4f, kPluck),
          Make(Wave::Sine, 0.08f, 0.3f, N(26), 0.4f, kPluck)};
}

std::vector<Tone> TransformSweep() {
  // Half the saw's frequency at both ends (90 to 700 against 180 to 1400) over the same second, so
  // it stays an octave below.
  Tone square = Sweep(Make(Wave::Square, 0, 1.0f, 90, 0.2f, {0.05f, 0.2f, 0.8f, 0.3f}), 700);
  square.duty = 0.3f;
  return {Sweep(Make(Wave::Saw, 0, 1.0f, 180, 0.35f, {0.05f, 0.2f, 0.8f, 0.3f}), 1400, 800, 5000),
          square,
          Sweep(Make(Wave::Noise, 0.1f, 0.8f, 4000, 0.1f, {0.2f, 0.2f, 0.6f, 0.3f}), 0, 2000)};
}

// The animal changes: a rising, wobbling hum with a bubbling top, softer than the machine's.
std::vector<Tone> MorphWarble() {
  Tone hum = Sweep(Make(Wave::Triangle, 0, 1.1f, 150, 0.4f, {0.05f, 0.2f, 0.8f, 0.3f}), 420);
  hum.vibratoRate = 9;
  hum.vibratoDepth = 1.5f;
  Tone bubble = Sweep(Make(Wave::Sine, 0.15f, 0.9f, 600, 0.2f, {0.1f, 0.2f, 0.6f, 0.3f}), 1500);
  bubble.vibratoRate = 14;
  bubble.vibratoDepth = 3;
  return {hum, bubble, Sweep(Make(Wave::Noise, 0.2f, 0.8f, 2500, 0.06f, kFlat), 0, 1200, 300)};
}

std::vector<Tone> Footstep() {
  return {Sweep(Make(Wave::Noise, 0, 0.09f, 3000, 0.6f, {0.001f, 0.03f, 0.2f, 0.05f}), 0, 900, 300),
          Sweep(Make(Wave::Sine, 0, 0.07f, 120, 0.4f, {0.001f, 0.02f, 0.3f, 0.04f}), 60)};
}

std::vector<Tone> Jump() {
  Tone t = Sweep(Make(Wave::Square, 0, 0.2f, 300, 0.35f, {0.005f, 0.05f, 0.7f, 0.08f}), 900, 3000);
  t.duty = 0.4f;
  return {t};
}

std::vector<Tone> CountdownBeep() {
  return {Make(Wave::Sine, 0, 0.15f, 880, 0.5f, {0.003f, 0.02f, 0.9f, 0.04f})};
}

std::vector<Tone> WinStinger() {
  std::vector<Tone> tones;
  const float notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const float start = 0.15f * static_cast<float>(i);
    // Each note starts 0.15 s after the one before and lasts 0.3 s, so neighbours overlap; the
    // last is held for 0.8 s and ends at 1.25 s.
    const float length = i == 3 ? 0.8f : 0.3f;
    tones.push_back(Make(Wave::Triangle, start, length, N(notes[i]), 0.35f, kPluck));
    // A quiet sine an octave up brightens the note.
    tones.push_back(Make(Wave::Sine, start, length, N(notes[i] + 12), 0.12f, kPluck));
  }
  return tones;
}

std::vector<Tone> FailStinger() {
  std::vector<Tone> tones;
  const float notes[] = {-2, -6, -9};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    Tone t = Make(Wave::Square, 0.25f * static_cast<float>(i), i == 2 ? 0.9f : 0.3f, N(notes[i]),
                  0.3f, {0.01f, 0.1f, 0.6f, 0.2f});
    t.lowPass = 1500;
    // Only the last note sags, sliding a semitone down from C4 over its 0.9 s.
    if (i == 2) t.endFrequency = N(notes[i] - 1);
    tones.push_back(t);
  }
  return tones;
}

// Four bars at 120 beats a minute over A minor, F, C and G: a bass on every beat, an
// arpeggio in eighths and a soft hat on the off-beats, all ending inside the 8 s.
std::vector<Tone> MusicLoop() {
  struct Chord {
    float root;  // semitones from A4
    float tones[3];
  };
  const Chord bars[] = {{-24, {0, 3, 7}}, {-28, {-4, 0, 3}}, {-21, {3, 7, 10}}, {-26, {-2, 2, 5}}};
  std::vector<Tone> tones;
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = bars[bar];
    for (int beat = 0; beat < 4; ++beat) {
      // A bar lasts 2 s and a beat 0.5 s, so bar 2, beat 3 falls at 5.5 s.
      const float at = 2.0f * static_cast<float>(bar) + 0.5f * static_cast<float>(beat);
      tones.push_back(
          Make(Wave::Triangle, at, 0.45f, N(c.root), 0.35f, {0.005f, 0.1f, 0.6f, 0.1f}));
      Tone hat = Make(Wave::Noise, at + 0.25f, 0.05f, 10000, 0.06f, {0.001f, 0.02f, 0.2f, 0.02f});
      tones.push_back(hat);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      const float at = 2.0f * static_cast<float>(bar) + 0.25f * static_cast<float>(eighth);
      // Eight eighths over three chord tones run 0 1 2 0 1 2 0 1, and each bar starts again on its
      // chord's first tone. The last one starts at 7.75 s and its 0.22 s end at 7.97, just before
      // the loop point.
      Tone lead = Make(Wave::Square, at, 0.22f, N(c.tones[eighth % 3]), 0.1f, kPluck);
      lead.lowPass = 2500;
      tones.push_back(lead);
    }
  }
  return tones;
}

std::vector<Tone> Click() {
  return {Make(Wave::Sine, 0, 0.04f, 1500, 0.4f, {0.001f, 0.01f, 0.5f, 0.02f}),
          Sweep(Make(Wave::Noise, 0, 0.02f, 8000, 0.15f, {0.001f, 0.005f, 0.3f, 0.01f}), 0, 5000)};
}

std::vector<Tone> Rolling() {
  Tone rumble = Make(Wave::Noise, 0, 1, 500, 0.3f, kFlat);
  rumble.lowPass = 400;
  return {rumble, Make(Wave::Sine, 0, 1, 60, 0.2f, kFlat)};
}

std::vector<Tone> Engine() {
  // As in LaserHum, the 1 Hz gap gives one beat per one-second loop.
  Tone a = Make(Wave::Saw, 0, 1, 55, 0.35f, kFlat);
  Tone b = Make(Wave::Saw, 0, 1, 56, 0.25f, kFlat);
  a.lowPass = b.lowPass = 400;
  return {a, b};
}
// Rushing air with a slow howl over it; whole cycles of every wobble fit the loop, so it joins
// up without a click.
std::vector<Tone> Wind() {
  Tone rush = Make(Wave::Noise, 0, 4, 3000, 0.45f, kFlat);
  rush.lowPass = 700;
  Tone howl = Make(Wave::Sine, 0, 4, 210, 0.12f, kFlat);
  // Rate times length must stay whole: 0.5 over 4 s makes 2 wobbles, and the whistle's 0.75 makes
  // 3.
  howl.vibratoRate = 0.5f;
  howl.vibratoDepth = 3;
  Tone whistle = Make(Wave::Triangle, 0, 4, 420, 0.05f, kFlat);
  whistle.vibratoRate = 0.75f;
  whistle.vibratoDepth = 4;
  Tone rumble = Make(Wave::Noise, 0, 4, 200, 0.3f, kFlat);
  rumble.lowPass = 150;
  return {rush, howl, whistle, rumble};
}
// A dragon's roar: a low growl sliding down under a rasping throat, swelling and fading.
std::vector<Tone> Roar() {
  Tone growl = Sweep(Make(Wave::Saw, 0, 1.4f, 140, 0.45f, {0.08f, 0.3f, 0.7f, 0.5f}), 70, 900, 300);
  growl.vibratoRate = 11;
  growl.vibratoDepth = 1.2f;
  Tone throat = Sweep(Make(Wave::Noise, 0, 1.3f, 2500, 0.35f, {0.05f, 0.3f, 0.6f, 0.5f}), 0, 1800, 400);
  Tone body = Sweep(Make(Wave::Square, 0.05f, 1.2f, 95, 0.15f, {0.1f, 0.3f, 0.6f, 0.4f}), 55);
  body.lowPass = 500;
  return {growl, throat, body};
}

// The flame breath: a roaring rush of fire with a crackle over it; whole cycles in its second,
// so it loops while the breath lasts.
std::vector<Tone> Breath() {
  Tone rush = Make(Wave::Noise, 0, 1, 4000, 0.5f, kFlat);
  rush.lowPass = 1200;
  Tone crackle = Make(Wave::Noise, 0, 1, 900, 0.2f, kFlat);
  Tone roar = Make(Wave::Saw, 0, 1, 60, 0.15f, kFlat);
  roar.lowPass = 300;
  return {rush, crackle, roar};
}

// A fire ball leaving: a short rising whoosh of air.
std::vector<Tone> Whoosh() {
  // The cutoff opens from 600 to 4000, the reverse of the explosion's closing filter, so the air
  // seems to rise.
  return {Sweep(Make(Wave::Noise, 0, 0.45f, 5000, 0.6f, {0.02f, 0.1f, 0.6f, 0.25f}), 0, 600, 4000),
          Sweep(Make(Wave::Sine, 0, 0.35f, 180, 0.25f, {0.01f, 0.1f, 0.5f, 0.2f}), 420)};
}

}  // namespace

// Looping sounds also pass their length in seconds, which has to match the span their recipe is
// written for: changing Wind's 4 s tones means changing the 4 here too.
SoundKit SoundKit::Make(std::uint32_t seed) {
  const Synth synth(seed);
  SoundKit kit;
  kit.explosion = synth.MakeClip("Explosion", Explosion());
  kit.shot = synth.MakeClip("Shot", Shot());
  kit.laserHum = synth.MakeClip("LaserHum", LaserHum(), 1);
  kit.pickupChime = synth.MakeClip("PickupChime", PickupChime());
  kit.transformSweep = synth.MakeClip("TransformSweep", TransformSweep());
  kit.morphWarble = synth.MakeClip("MorphWarble", MorphWarble());
  kit.footstep = synth.MakeClip("Footstep", Footstep());
  kit.jump = synth.MakeClip("Jump", Jump());
  kit.countdownBeep = synth.MakeClip("CountdownBeep", CountdownBeep());
  kit.winStinger = synth.MakeClip("WinStinger", WinStinger());
  kit.failStinger = synth.MakeClip("FailStinger", FailStinger());
  kit.musicLoop = synth.MakeClip("MusicLoop", MusicLoop(), 8);
  kit.click = synth.MakeClip("Click", Click());
  kit.rolling = synth.MakeClip("Rolling", Rolling(), 1);
  kit.engine = synth.MakeClip("Engine", Engine(), 1);
  kit.wind = synth.MakeClip("Wind", Wind(), 4);
  kit.roar = synth.MakeClip("Roar", Roar());
  kit.breath = synth.MakeClip("Breath", Breath(), 1);
  kit.whoosh = synth.MakeClip("Whoosh", Whoosh());
  return kit;
}

// The static local is built once, on the first call, so that caller waits for all the clips to be
// synthesised; an early call keeps the delay out of play.
const SoundKit& SoundKit::Get() {
  static const SoundKit kit = Make(kSeed);
  return kit;
}

}  // namespace iron
