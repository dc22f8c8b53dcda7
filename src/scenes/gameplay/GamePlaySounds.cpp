/*
 * Builds the music and jingles as lists of timed tones that one Synth renders into clips. Make is
 * the entry point: it takes the tones from Melody and Bass, writes the short effects inline and
 * returns the finished clips in one struct. Both music lists fill the same 16 beats, which keeps
 * them in step when looped.
 */
#include "scenes/gameplay/GamePlaySounds.h"

#include <vector>

#include "platform/audio/Synth.h"

namespace iron {

namespace {

using Tone = Synth::Tone;
using Wave = Synth::Waveform;

constexpr float kBeat = 0.25f;

Tone Note(Wave wave, float start, float duration, float semitones, float volume) {
  Tone tone;
  tone.wave = wave;
  tone.start = start;
  tone.duration = duration;
  tone.frequency = Synth::Note(semitones);
  tone.volume = volume;
  return tone;
}

// A four-bar loop: each bar arpeggiates its chord in eighths.
std::vector<Tone> Melody() {
  const float chords[4][4] = {{3, 7, 10, 15}, {-2, 2, 5, 10}, {0, 3, 7, 12}, {-4, 0, 3, 8}};
  std::vector<Tone> tones;
  float at = 0;
  // Four chords of eight half-beats take 4 x 8 x 0.125 = 4 seconds, the 16 beats Make gives the
  // clip; step % 4 plays each chord twice.
  for (const auto& chord : chords) {
    for (int step = 0; step < 8; ++step) {
      Tone tone = Note(Wave::Square, at, kBeat * 0.5f, chord[step % 4], 0.12f);
      tone.duty = 0.3f;
      tone.lowPass = 3000;
      tones.push_back(tone);
      at += kBeat * 0.5f;
    }
  }
  return tones;
}

std::vector<Tone> Bass() {
  // Each root lies 24 semitones under the first note of the matching chord in Melody, such as -21
  // under 3, so change the two tables together.
  const float roots[4] = {-21, -26, -24, -28};
  std::vector<Tone> tones;
  for (int bar = 0; bar < 4; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      Tone tone = Note(Wave::Triangle, (bar * 4 + beat) * kBeat, kBeat * 0.9f, roots[bar], 0.3f);
      tones.push_back(tone);
    }
  }
  return tones;
}

}  // namespace

GamePlaySounds GamePlaySounds::Make() {
  const Synth synth(7);
  GamePlaySounds sounds;
  sounds.melody = synth.MakeClip("Gameplay Melody", Melody(), 16 * kBeat);
  sounds.bass = synth.MakeClip("Gameplay Bass", Bass(), 16 * kBeat);
  sounds.countdown =
      synth.MakeClip("Countdown Beat", {Note(Wave::Square, 0, 0.12f, 12, 0.35f)}, 1.0f);
  sounds.levelComplete = synth.MakeClip(
      "Level Complete",
      {Note(Wave::Square, 0.0f, 0.15f, 3, 0.3f), Note(Wave::Square, 0.15f, 0.15f, 7, 0.3f),
       Note(Wave::Square, 0.3f, 0.15f, 10, 0.3f), Note(Wave::Square, 0.45f, 0.6f, 15, 0.3f)});
  Tone fall = Note(Wave::Saw, 0, 1.2f, 0, 0.3f);
  fall.endFrequency = Synth::Note(-19);
  fall.lowPass = 1800;
  sounds.levelFailed =
      synth.MakeClip("Level Failed", {fall, Note(Wave::Triangle, 0.9f, 0.6f, -24, 0.35f)});
  return sounds;
}

}  // namespace iron
