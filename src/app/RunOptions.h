// The command line of the ironshift program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iron {

// The frame step of runs that must come out the same every time (see RunOptions::FixedStep).
inline constexpr float kFixedFrameStep = 1.0f / 60.0f;

struct RunOptions {
  bool headless = false;
  bool help = false;
  bool autoplay = false;
  bool fullscreen = false;
  bool gles = false;
  bool fpsReport = false;
  // The makers' tools on screen (the ads debugger, the pause menu's test buttons).
  bool developer = false;
  std::string scene;
  std::optional<int> level;
  std::optional<int> frames;
  std::uint32_t seed = 0;
  std::string dataDir;
  std::string screenshot;
  int atFrame = 60;
  int width = 1280;
  int height = 720;
  std::string record;  // the file the run's input is written to when it ends
  std::string replay;  // a recorded run to play again

  // Runs that must come out the same every time step by kFixedFrameStep, not by the clock:
  // headless, bot, recorded and replayed runs, and screenshots.
  bool FixedStep() const {
    return headless || autoplay || !screenshot.empty() || !record.empty() || !replay.empty();
  }
};

struct ParseResult {
  RunOptions options;
  std::string error;  // empty when the command line was understood
  // Options that were understood but will not do what they seem to (one line each).
  std::vector<std::string> warnings;
};

ParseResult ParseRunOptions(const std::vector<std::string>& args);
// Names joined by commas, for one-line messages.
std::string JoinNames(const std::vector<std::string>& names);
// The --help text, ending with the scenes --scene takes.
std::string RunUsage();

}  // namespace iron
