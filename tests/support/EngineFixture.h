// A test fixture with a fresh engine: an empty active scene, a temporary data directory, a
// seeded generator, a fixed frame step and a captured log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace iron::testing {

// Collects log lines while it lives.
class CapturedLog {
 public:
  CapturedLog();
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Lines(LogLevel level) const;
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  void Clear() { entries_.clear(), lines_.clear(); }

 private:
  int sink_ = 0;
  std::vector<std::pair<LogLevel, std::string>> entries_;
  std::vector<std::string> lines_;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 50.0f;

  EngineTest();
  ~EngineTest() override;

  Scene& scene() { return engine_->ActiveScene(); }
  Engine& engine() { return *engine_; }
  // Runs frames of kStep (or the given step) of real time.
  void Step(int frames = 1, float step = kStep) { engine_->RunFrames(frames, step); }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  CapturedLog log;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace iron::testing
