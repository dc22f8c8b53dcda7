// Sound on a device: the engine's sources heard through SDL_mixer (on the silent driver the
// tests run with), pausing, one-shots, holding everything while the window is away, and a
// broken driver falling back to the silent one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Plays generated tones through the engine's audio sources and checks how many voices the device
// has sounding. The fixture opens a device and makes it the mixer's output; a test then changes a
// source and steps a frame before counting, so the change can reach the device. The last test
// opens a device of its own under a driver name that doesn't exist. Tones are quiet sine waves
// holding seconds * rate samples for each channel.
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1, int rate = 22050) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
  }
  return AudioClip::Create("tone", std::move(samples), channels, rate);
}

class AudioDeviceTest : public testing::EngineTest {
 protected:
  AudioDeviceTest() {
    std::string note;
    device = AudioDevice::Open(note);
    // Without a device no output is set, and each test of this fixture asserts the device first,
    // so a failed open is reported and not dereferenced.
    if (device != nullptr) AudioMixer::Get().SetOutput(device->MakeOutput());
  }

  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop) {
    AudioSource* source = scene().CreateGameObject("speaker")->AddComponent<AudioSource>();
    // Keeps the source silent until the test calls Play, so each count starts from a known state.
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }

  std::shared_ptr<AudioDevice> device;
};

TEST_F(AudioDeviceTest, SourcesSoundWhilePlayingAndNotWhilePaused) {
  ASSERT_NE(device, nullptr);
  AudioSource* music = Source(Tone(2.0f, 2), true);
  music->Play();
  Step();
  EXPECT_EQ(device->Sounding(), 1);
  music->Pause();
  Step();
  EXPECT_EQ(device->Sounding(), 0);
  music->UnPause();
  Step();
  EXPECT_EQ(device->Sounding(), 1);
  // A one-shot sounds beside the looping clip and doesn't replace it, so the count goes to 2; Stop
  // then ends both.
  music->PlayOneShot(Tone(1.0f), 0.5f);
  Step();
  EXPECT_EQ(device->Sounding(), 2);
  music->Stop();
  Step();
  EXPECT_EQ(device->Sounding(), 0);
}

TEST_F(AudioDeviceTest, ChangedPitchAndVolumeKeepTheSameVoiceGoing) {
  ASSERT_NE(device, nullptr);
  AudioSource* hum = Source(Tone(2.0f), true);
  hum->Play();
  Step();
  hum->pitch = 1.5f;
  hum->volume = 0.2f;
  // A restart that left the old voice running would count 2 here, and a dropped voice 0.
  Step(3);
  EXPECT_EQ(device->Sounding(), 1);
}

TEST_F(AudioDeviceTest, FocusLossHoldsEverySoundUntilTheWindowIsBack) {
  ASSERT_NE(device, nullptr);
  AudioSource* music = Source(Tone(2.0f), true);
  music->Play();
  Step();
  device->SetSuspended(true);
  Step(2);
  EXPECT_EQ(device->Sounding(), 0);
  EXPECT_TRUE(music->isPlaying()) << "the game's own state is untouched";
  device->SetSuspended(false);
  Step();
  EXPECT_EQ(device->Sounding(), 1);
}

TEST(AudioDeviceOpenTest, ABrokenDriverFallsBackToTheSilentOne) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the pointer from getenv may no longer hold the old value once setenv changes
  // the variable.
  const std::string saved = old != nullptr ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string note;
  std::shared_ptr<AudioDevice> device = AudioDevice::Open(note);
  // Put back before the assertions, since a failing ASSERT leaves the test at once and would pass
  // the bad driver on to later tests.
  old != nullptr ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(device, nullptr) << note;
  EXPECT_EQ(device->DriverName(), "dummy");
  EXPECT_NE(note.find("using the silent driver"), std::string::npos) << note;
}

}  // namespace
}  // namespace iron
