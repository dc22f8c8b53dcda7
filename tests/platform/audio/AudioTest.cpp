// Sources keep their play state without a device: isPlaying follows the clip's length in the
// frame's real time, holds while paused, and the mixer hands the output what should sound.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// A silent clip of exactly `seconds` at 1000 samples a second.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
  // One mono sample per millisecond, so 0.1 s gives 100 samples. The cast drops any fraction of a
  // sample, which is why tests ask for whole milliseconds.
  return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f),
                           1, 1000);
}

class AudioTest : public testing::EngineTest {
 protected:
  // Every source starts with playOnAwake off, so sound begins only where a test asks for it. The
  // game object owns the source; the pointer is good for as long as that object lives.
  AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip = nullptr) {
    GameObject* go = scene().CreateGameObject(name);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    return source;
  }
  // Works only while the mixer runs on its headless output, because the pointer is followed
  // without a check.
  HeadlessAudioOutput& Output() { return *AudioMixer::Get().Headless(); }
};

TEST_F(AudioTest, ASourceStopsPlayingWhenItsClipEnds) {
  AudioSource* source = Source("fx", Clip("beep", 0.1f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // A step is 0.02 s, so four steps reach 0.08 s of the 0.1 s clip and the fifth reaches its end.
  Step(4);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.08f, 1e-4);
  Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, APausedSourceIsNotPlayingAndHoldsItsPlace) {
  AudioSource* source = Source("fx", Clip("beep", 0.1f));
  source->Play();
  Step(2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Twenty frames are 0.4 s, four times the clip's length, so a pause that still counted time
  // could not leave the place at 0.04 s.
  Step(20);
  EXPECT_NEAR(source->time(), 0.04f, 1e-4);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // Two more frames bring the place from 0.04 to 0.08 s, still inside the clip; the next one ends
  // it at 0.1 s.
  Step(2);
  EXPECT_TRUE(source->isPlaying());
  Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALoopingSourcePlaysOnAndStopEndsIt) {
  AudioSource* source = Source("music", Clip("loop", 0.1f));
  source->loop = true;
  source->Play();
  // Twelve steps are 0.24 s: the place wraps twice at 0.1 s and stands at 0.04 s.
  Step(12);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.04f, 1e-3);
  // Unlike Pause, Stop also sends the place back to zero.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, TheListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
  AudioSource* music = Source("music", Clip("loop", 1));
  AudioSource* click = Source("click", Clip("click", 1));
  click->ignoreListenerPause = true;
  music->Play();
  click->Play();
  // The pause is one switch for all sources. A held source stays in the output's list with its
  // voice marked paused, so the list still has two entries, while the click moves on by 5 × 0.02 =
  // 0.1 s.
  AudioListener::SetPause(true);
  Step(5);
  EXPECT_EQ(music->time(), 0.0f);
  EXPECT_TRUE(music->isPlaying()) << "the global pause does not stop a source";
  EXPECT_NEAR(click->time(), 0.1f, 1e-4);
  ASSERT_EQ(Output().Current().size(), 2u);
  EXPECT_TRUE(Output().Current()[0].paused);
  EXPECT_FALSE(Output().Current()[1].paused);
  // Music goes on from where it was held, at zero here, so a single frame puts it at 0.02 s.
  AudioListener::SetPause(false);
  Step();
  EXPECT_NEAR(music->time(), 0.02f, 1e-4);
}

TEST_F(AudioTest, SoundGoesOnWhenGameTimeStops) {
  AudioSource* source = Source("win", Clip("stinger", 0.1f));
  source->Play();
  // With the scale at zero no game time passes, yet five frames of real time use up the 0.1 s
  // clip.
  Time::SetTimeScale(0);
  Step(5);
  EXPECT_FALSE(source->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEachStartIsNew) {
  AudioSource* source = Source("fx");
  auto shot = Clip("shot", 0.04f);
  // One-shots need no clip on the source itself. The 0.04 s shot lasts two frames: both voices are
  // still listed after the first and gone after the second.
  source->PlayOneShot(shot);
  source->PlayOneShot(shot, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  Step();
  ASSERT_EQ(Output().Current().size(), 2u);
  // Two starts of the same clip must carry different ids, or the output could not tell them apart
  // by id.
  EXPECT_NE(Output().Current()[0].id, Output().Current()[1].id);
  EXPECT_FLOAT_EQ(Output().Current()[1].gain, 0.5f);
  EXPECT_EQ(Output().StartCount(), 2u);
  Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Output().Current().empty());
  // The list of starts is a history: it keeps the name after the voice has ended.
  EXPECT_EQ(Output().Started().back(), "shot");
}

TEST_F(AudioTest, TurningTheObjectOffStopsItAndPlayOnAwakeStartsItAgain) {
  AudioSource* source = Source("music", Clip("loop", 1));
  source->loop = true;
  // Set while the object is already active, so nothing starts yet; it takes effect when the object
  // is turned on again below.
  source->playOnAwake = true;
  GameObject* go = source->gameObject();
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  Step(3);
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Play on an inactive object is refused with a log line, and the source stays silent.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("Cannot play on the audio source of 'music': it is not active"));
}

TEST_F(AudioTest, MissingClipsAreLoggedAndPlayNothing) {
  AudioSource* source = Source("fx");
  source->Play();
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  // Two calls to Play leave one message, so a sound triggered again and again does not flood the
  // log.
  EXPECT_EQ(log.Count("Audio source on 'fx' has no clip to play"), 1u);
  EXPECT_TRUE(log.Contains("PlayOneShot on 'fx' was given no clip"));
}

TEST_F(AudioTest, TheOutputGetsTheMostImportantVoicesFirstUpToItsLimit) {
  AudioSource* low = Source("low", Clip("a", 1));
  AudioSource* high = Source("high", Clip("b", 1));
  AudioSource* mid = Source("mid", Clip("c", 1));
  // A lower number is more important. With room for two voices, 0 and 128 are kept in that order
  // and 200 is dropped, although it was started first.
  low->priority = 200;
  high->priority = 0;
  mid->priority = 128;
  for (AudioSource* s : {low, high, mid}) s->Play();
  AudioMixer::Get().maxVoices = 2;
  Step();
  ASSERT_EQ(Output().Current().size(), 2u);
  EXPECT_EQ(Output().Current()[0].clip->name(), "b");
  EXPECT_EQ(Output().Current()[1].clip->name(), "c");
}

TEST_F(AudioTest, VolumeMuteAndTheListenerVolumeScaleTheGain) {
  AudioSource* source = Source("fx", Clip("a", 1));
  source->volume = 3;  // out of range: heard at full volume
  source->Play();
  // The volume of 3 is held to 1 before the listener's 0.5 is applied, giving 0.5 and not 1.5.
  AudioListener::SetVolume(0.5f);
  Step();
  EXPECT_FLOAT_EQ(Output().Current()[0].gain, 0.5f);
  // A muted source keeps its voice in the list at gain zero.
  source->mute = true;
  Step();
  EXPECT_FLOAT_EQ(Output().Current()[0].gain, 0.0f);
}

TEST_F(AudioTest, MusicAndEffectsFollowTheirOwnVolume) {
  AudioSource* music = Source("music", Clip("m", 1));
  music->music = true;
  AudioSource* effect = Source("fx", Clip("e", 1));
  music->Play();
  effect->Play();
  AudioMixer& mixer = AudioMixer::Get();
  struct Case {
    float music, effects, expectMusic, expectEffects;
  };
  // The first two cases change one volume and check that the other group is untouched. In the
  // third, a volume that is no number counts as full, and 2 is held to 1.
  for (const Case c : {Case{0.25f, 1, 0.25f, 1}, Case{1, 0, 1, 0}, Case{NAN, 2, 1, 1}}) {
    mixer.musicVolume = c.music;
    mixer.effectsVolume = c.effects;
    Step();
    for (const AudioVoice& voice : Output().Current()) {
      EXPECT_FLOAT_EQ(voice.gain, voice.clip->name() == "m" ? c.expectMusic : c.expectEffects) << voice.clip->name();
    }
  }
}

TEST_F(AudioTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
  GameObject* ear = scene().CreateGameObject("ear");
  ear->AddComponent<AudioListener>();
  AudioSource* source = Source("engine", Clip("hum", 1));
  // At 1 the sound is fully placed in the scene. From the listener at the origin, a source 10
  // units to the right is heard at 1/10 of its gain, with pan 1 for the right side.
  source->spatialBlend = 1;
  source->transform()->SetPosition({10, 0, 0});
  source->Play();
  Step();
  ASSERT_EQ(Output().Current().size(), 1u);
  EXPECT_NEAR(Output().Current()[0].gain, 0.1f, 1e-4);
  EXPECT_NEAR(Output().Current()[0].pan, 1, 1e-4);
  // 1/600 would still be a small gain; the exact zero shows that sound is cut off altogether at
  // this distance.
  source->transform()->SetPosition({-600, 0, 0});
  Step();
  EXPECT_EQ(Output().Current()[0].gain, 0.0f);
}

TEST_F(AudioTest, ACopiedSourceStartsSilent) {
  AudioSource* source = Source("fx", Clip("a", 1));
  source->Play();
  // The copy shares the clip by pointer but takes over none of the play state.
  GameObject* copy = Instantiate(source->gameObject());
  auto* copied = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_EQ(copied->clip, source->clip);
}

TEST(AudioClipTest, BadClipsAreRefusedOrMended) {
  testing::CapturedLog log;
  EXPECT_EQ(AudioClip::Create("x", {0, 0}, 3, 22050), nullptr);
  EXPECT_EQ(AudioClip::Create("x", {0, 0}, 1, 0), nullptr);
  // Samples are mended one by one: 2 becomes 1, the one that is no number becomes 0, and -0.5 is
  // kept.
  auto loud = AudioClip::Create("loud", {2.0f, std::nanf(""), -0.5f}, 1, 22050);
  ASSERT_NE(loud, nullptr);
  EXPECT_EQ(loud->Data(), (std::vector<float>{1.0f, 0.0f, -0.5f}));
  EXPECT_TRUE(log.Contains("Audio clip 'loud': samples outside -1..1 were clamped"));
  // Length counts frames, not single samples: 44100 samples in two channels are 22050 frames, one
  // second at this rate.
  auto stereo = AudioClip::Create("st", std::vector<float>(44100, 0.0f), 2, 22050);
  EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
}

// A noise tone, so its samples depend on the seed; its low-pass moves from 3000 down to 200.
Synth::Tone Crash() {
  Synth::Tone t;
  t.wave = Synth::Waveform::Noise;
  t.frequency = 8000;
  t.duration = 0.3f;
  t.lowPass = 3000;
  t.endLowPass = 200;
  return t;
}

TEST(SynthTest, TheSameSeedGivesTheSameSamplesAndAnotherSeedOthers) {
  const std::vector<Synth::Tone> tones{Crash(), {}};
  const std::vector<float> a = Synth(5).Render(tones);
  // A new Synth for each render starts the noise from its seed again. The result is as long as the
  // tone that ends last, here 0.3 s.
  EXPECT_EQ(Synth(5).Render(tones), a);
  EXPECT_NE(Synth(6).Render(tones), a);
  EXPECT_EQ(a.size(), static_cast<std::size_t>(0.3f * Synth::kDefaultRate));
}

TEST(SynthTest, TonesLandWhereTheySayAndStayInRange) {
  Synth synth;
  Synth::Tone late;
  late.start = 0.5f;
  late.duration = 0.25f;
  late.volume = 4;  // far too loud: clamped
  // The tone runs from 0.5 to 0.75 s, so the result is 0.75 s long and silent at 0.25 s. A peak
  // above 0.9 but not over 1 shows the volume of 4 being limited.
  const std::vector<float> s = synth.Render({late});
  ASSERT_EQ(s.size(), static_cast<std::size_t>(0.75f * Synth::kDefaultRate));
  EXPECT_EQ(s[static_cast<std::size_t>(0.25f * Synth::kDefaultRate)], 0.0f);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.9f);
  // The second argument asks for a length in seconds, and the result is filled out to 2 s after
  // the tone's end at 0.75 s.
  EXPECT_EQ(synth.Render({late}, 2).size(), static_cast<std::size_t>(2 * Synth::kDefaultRate));
}

TEST(SynthTest, ASineToneHasItsPitch) {
  Synth synth(1, 8000);
  Synth::Tone a4;
  a4.duration = 1;
  a4.envelope = {0, 0, 1, 0};
  const std::vector<float> s = synth.Render({a4});
  int rising = 0;
  // A sine climbs through zero once a cycle, so the climbs in one second are its pitch in hertz.
  // One may be missed or gained at the ends.
  for (std::size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0 && s[i] >= 0;
  EXPECT_NEAR(rising, 440, 1);
  // Twelve notes make an octave, which doubles 440 to 880.
  EXPECT_NEAR(Synth::Note(12), 880, 1e-3);
}

}  // namespace
}  // namespace iron
