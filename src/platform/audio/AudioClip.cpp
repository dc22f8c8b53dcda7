/*
 * Turns raw samples into a clip that meets fixed rules: one or two channels, a rate in range,
 * whole frames and finite values in -1..1. Create does the checks and repairs before it
 * constructs; the constructor itself checks nothing.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/services/Debug.h"

namespace iron {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 192000;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(channels),
      frequency_(frequency),
      id_(nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
  if (channels != 1 && channels != 2) {
    Debug::LogError("Audio clip '" + name + "': " + std::to_string(channels) +
                    " channels; only mono and stereo are played");
    return nullptr;
  }
  if (frequency < kLowestRate || frequency > kHighestRate) {
    Debug::LogError("Audio clip '" + name + "': sample rate " + std::to_string(frequency) +
                    " is not usable");
    return nullptr;
  }
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    Debug::LogWarning("Audio clip '" + name + "': a partial sample frame at the end is dropped");
    // With at most two channels the remainder can only be one sample, so one pop makes the frames
    // whole: 5 stereo samples become 4.
    samples.pop_back();
  }
  bool clamped = false;
  for (float& s : samples) {
    const float fixed = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    // NaN compares unequal to everything, so a NaN replaced by 0 also counts as clamped.
    clamped = clamped || fixed != s;
    s = fixed;
  }
  if (clamped) Debug::LogWarning("Audio clip '" + name + "': samples outside -1..1 were clamped");
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

}  // namespace iron
