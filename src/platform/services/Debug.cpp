/*
 * Funnels the three level-specific calls through Write, which filters stderr by level, then hands
 * the line to the sinks in the order they were added.
 */
#include "platform/services/Debug.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace iron {

namespace {

struct LogState {
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
};

// Built on first use, so logging from another file's static initialiser works.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Debug::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (level >= state.stderrLevel) {
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (state.sinks.empty()) return;
  const std::string line(message);
  // A sink may add or remove sinks; iterate over a copy.
  const auto sinks = state.sinks;
  // A sink removed during this loop still gets this line; one added first sees the next.
  for (const auto& [id, sink] : sinks) sink(level, line);
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

int Debug::AddSink(Sink sink) {
  LogState& state = State();
  state.sinks.emplace_back(state.nextId, std::move(sink));
  // Ids count up from 1 and are not reused after removal, so a stale id matches nothing.
  return state.nextId++;
}

void Debug::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }

}  // namespace iron
