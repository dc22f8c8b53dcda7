// The log: lines go to stderr with their level and to any sinks attached (tests read them there).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace iron {

enum class LogLevel { Info, Warning, Error };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Lines below this level are not written to stderr (sinks still see every line).
  static void SetStderrLevel(LogLevel level);
  static const char* LevelName(LogLevel level);
};

}  // namespace iron
