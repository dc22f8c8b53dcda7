// The command line of the ironshift program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iron {

struct RunOptions {
  bool headless = false;
  bool help = false;
  bool autoplay = false;
  bool fullscreen = false;
  bool gles = false;
  bool fpsReport = false;
  std::string scene;
  std::optional<int> level;
  std::optional<int> frames;
  std::uint32_t seed = 0;
  std::string dataDir;
  std::string screenshot;
  int atFrame = 60;
  int width = 1280;
  int height = 720;
};

struct ParseResult {
  RunOptions options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseRunOptions(const std::vector<std::string>& args);
const char* RunUsage();

}  // namespace iron
