// AudioClip: a sound as samples, made by the synthesiser or loaded by a front end. Clips are
// shared by the sources that play them and never change once made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iron {

class AudioClip {
 public:
  // `samples` in -1..1, interleaved when there are two channels. Out-of-range or non-finite
  // samples are clamped (logged once); a bad channel count or rate is refused with a log
  // line and gives null.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int channels, int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  double lengthAsDouble() const { return static_cast<double>(samples()) / frequency_; }
  const std::vector<float>& Data() const { return data_; }
  // Unique for the process, so an output can cache what it made of the clip.
  std::uint64_t Id() const { return id_; }

  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

 private:
  std::string name_;
  std::vector<float> data_;
  int channels_;
  int frequency_;
  std::uint64_t id_;
};

}  // namespace iron
