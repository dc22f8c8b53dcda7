// What every fuzz input goes through, as the save file and as the settings file: the real
// start-up of that store on those bytes, then the promises the stores make about any file.
// A broken promise prints what broke and aborts, which libFuzzer reports with the input.
// The same checks run in the tests over a set of damaged files.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/services/Application.h"
#include "platform/services/BadCopies.h"
#include "platform/services/Debug.h"
#include "platform/services/JsonFileReader.h"
#include "platform/services/StoredSettings.h"

namespace iron::fuzzing {

// Longer than any line the stores write about a file of their own.
constexpr std::size_t kLongestLogLine = 1000;

inline void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "stored file check failed: %s\n", promise);
  std::abort();
}

// One data directory for the whole run, emptied before each input; on /dev/shm when there is
// one, so the syncs of each save cost little.
class FuzzDataDir {
 public:
  FuzzDataDir() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ironshift-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "a data directory can be made");
    path_ = pattern;
    Debug::SetStderrLevel(LogLevel::Error);
  }
  ~FuzzDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::filesystem::path Fresh(const char* fileName, std::string_view bytes) const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
    Application::SetDataPathOverride(path_.string());
    const std::filesystem::path file = path_ / fileName;
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

// Watches the log while it lives.
class LogLineCheck {
 public:
  LogLineCheck()
      : sink_(Debug::AddSink([](LogLevel, const std::string& line) {
          Require(line.size() <= kLongestLogLine, "a log line quotes only a little of a file");
        })) {}
  ~LogLineCheck() { Debug::RemoveSink(sink_); }
  LogLineCheck(const LogLineCheck&) = delete;
  LogLineCheck& operator=(const LogLineCheck&) = delete;

 private:
  int sink_;
};

inline const FuzzDataDir& DataDir() {
  static const FuzzDataDir dir;
  return dir;
}

inline std::optional<std::string> Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool BytesKept(const std::filesystem::path& file, std::string_view bytes) {
  return Contents(file) == bytes || Contents(BadCopyPath(file)) == bytes;
}

inline bool IsJsonObject(std::string_view bytes) {
  std::string ignored;
  return ParseJsonObject(bytes, ignored).has_value();
}

inline SaveData StartGame() {
  GameManager::ResetForTests();
  GameManager::Instance().StartSession();
  Require(SaveData::Instance != nullptr, "start-up leaves a record in memory");
  return *SaveData::Instance;
}

inline void CheckSaveFile(std::string_view bytes) {
  const LogLineCheck logLines;
  const std::filesystem::path file = DataDir().Fresh(SaveLoad::kFileName, bytes);
  const SaveData first = StartGame();
  Require(SaveLoad::HashGenerator(SaveLoad::Serialize(first, "")) == first.hashOfSaveData,
          "the progress in memory carries its own hash");
  // A file that parses but fails its hash was edited by hand and is reset without a copy.
  Require(BytesKept(file, bytes) || IsJsonObject(bytes), "an unreadable file's bytes are kept");
  Require(StartGame() == first, "the next start reads the same progress");
  GameManager::ResetForTests();
}

inline void CheckSettingsFile(std::string_view bytes) {
  const LogLineCheck logLines;
  const std::filesystem::path file = DataDir().Fresh("settings.json", bytes);
  StoredSettings::ReloadForTests();
  const std::string name = StoredSettings::GetString("Name");
  Require(BytesKept(file, bytes), "the settings file's bytes are kept");
  StoredSettings::SetInt("Coins after the start", 77);
  Require(StoredSettings::Save(), "settings save after any file");
  StoredSettings::ReloadForTests();
  Require(StoredSettings::GetInt("Coins after the start") == 77, "the next start reads the save");
  Require(StoredSettings::GetString("Name") == name, "a setting read at the start is kept");
  StoredSettings::ReloadForTests();
}

}  // namespace iron::fuzzing
