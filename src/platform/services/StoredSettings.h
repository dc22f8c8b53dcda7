// The persistent key-value store for small settings and progress flags (ints, floats, strings),
// kept in settings.json in the data directory.
//
// The file is read on first use, and read again when the data directory changes. Changes live
// in memory until Save(); the runner calls Flush() when the process ends normally, so unsaved
// changes are kept without an atexit handler. An unreadable or invalid file is logged, counts as
// empty and is moved aside to settings.json.bad (older bad copies move along to .bad.1 and on)
// before anything overwrites it; when it can't be moved, nothing is saved over it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace iron {

class StoredSettings {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // Infinities and NaN can't be stored in the file and are refused with a warning.
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the settings atomically; false (and an error line) when the file can't be written.
  static bool Save();
  // Saves when there are unsaved changes; the runner calls it at a normal exit.
  static bool Flush();

  // settings.json in the current data directory.
  static std::filesystem::path FilePath();
  // Forgets what is in memory, unsaved changes included, and reads the file again.
  static void ReloadForTests();
};

}  // namespace iron
