/*
 * Gives a test a newly built engine in a temporary data directory, and keeps the log lines written
 * while a capture lives. Settings that belong to the whole process are put back before the engine
 * is made. At the end the engine goes first, then its directory.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/StoredSettings.h"

namespace iron::testing {

CapturedLog::CapturedLog() {
  // The sink holds this object's address, so the destructor has to remove it.
  sink_ = Debug::AddSink([this](LogLevel level, const std::string& line) {
    entries_.emplace_back(level, line);
    lines_.push_back(line);
  });
}

CapturedLog::~CapturedLog() { Debug::RemoveSink(sink_); }

std::vector<std::string> CapturedLog::Lines(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& [l, line] : entries_) {
    if (l == level) out.push_back(line);
  }
  return out;
}

bool CapturedLog::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t CapturedLog::Count(std::string_view text) const {
  std::size_t n = 0;
  for (const auto& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

namespace {

std::filesystem::path MakeTempDir() {
  // mkdtemp writes over the six X's in place, so the string passed in ends up as the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "ironshift-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

}  // namespace

EngineTest::EngineTest() : dataDir_(MakeTempDir()) {
  Debug::SetStderrLevel(LogLevel::Error);
  Application::ResetForTests();
  Application::SetHeadless(true);
  Application::SetDataPathOverride(dataDir_.string());
  StoredSettings::ReloadForTests();
  Clock::ResetSource();
  engine_ = std::make_unique<Engine>(EngineOptions{12345, true});
}

EngineTest::~EngineTest() {
  engine_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

}  // namespace iron::testing
