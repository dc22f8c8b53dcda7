// A recorded run: every input event the game received, with the frame it arrived in, and what
// the run needs to come out the same again (seed, scene, level, screen size, look speed, the
// day it was played). Kept as a small JSON file a person can read and attach to a bug report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace iron {

// The first field of every recording file; a file without it is not one of ours.
inline constexpr const char* kInputRecordingFormat = "ironshift input recording 1";
// The build that wrote a recording: another build may play it differently.
inline constexpr const char* kGameVersion = "ironshift 0.9";

struct InputRecording {
  // Files larger than this, or with more events, are refused before they are read in full.
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  static constexpr std::size_t kMaxEvents = 2'000'000;
  static constexpr std::uint64_t kMaxFrames = 100'000'000;
  static constexpr int kMaxFingers = 32;

  struct Entry {
    std::uint64_t frame = 0;
    InputEvent event;
  };

  std::string game = kGameVersion;
  std::uint32_t seed = 0;
  std::string scene;
  int level = 0;  // 0: the run chose none
  int width = 1280;
  int height = 720;
  Vector2 lookScale{1, 1};
  std::int64_t startedAt = 0;  // Unix seconds, the clock of daily rewards during the replay
  std::uint64_t frames = 0;
  std::vector<Entry> events;  // in order of frame, then of arrival

  std::string ToText() const;
  // nullopt with a one-line reason when the text is not a well-formed recording.
  static std::optional<InputRecording> Parse(std::string_view text, std::string& error);

  bool Write(const std::string& path, std::string& error) const;
  static std::optional<InputRecording> Read(const std::string& path, std::string& error);
};

}  // namespace iron
