#include "platform/services/StoredSettings.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <variant>

#include "platform/services/Application.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BadCopies.h"
#include "platform/services/Debug.h"
#include "platform/services/JsonFileReader.h"
#include "platform/services/LogExcerpt.h"

namespace iron {

namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::json;

constexpr const char* kFileName = "settings.json";

struct SettingsState {
  std::string dataDirectory;         // the data directory the file was read from
  std::filesystem::path loadedFrom;  // empty: nothing loaded yet
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
  // A bad file that could not be moved aside yet; Save must not overwrite it.
  bool badFilePending = false;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

// A file that can't be read is kept as a bad copy before anything is saved in its place; when
// no copy can be made it stays as it is and nothing is saved over it.
void SetAside(SettingsState& state, const std::filesystem::path& file, const std::string& problem) {
  std::string error;
  if (KeepBadCopy(file, &error)) {
    Debug::LogWarning("StoredSettings: " + file.string() + " " + problem +
                      "; starting with no settings, the file is kept as " +
                      BadCopyPath(file).filename().string());
    return;
  }
  state.badFilePending = true;
  Debug::LogError("StoredSettings: " + file.string() + " " + problem +
                  " and no copy of it can be kept (" + error +
                  "); it is left as it is and the settings are kept in memory only");
}

std::optional<Value> ToValue(const json& item) {
  if (item.is_number_integer()) {
    // Unsigned and signed 64-bit numbers both land here; only what fits an int is a setting.
    if (item.is_number_unsigned()) {
      const auto n = item.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return Value(static_cast<int>(n));
    }
    const auto n = item.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return Value(static_cast<int>(n));
  }
  if (item.is_number_float()) {
    const double d = item.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return Value(static_cast<float>(d));
  }
  if (item.is_string()) return Value(item.get<std::string>());
  return std::nullopt;
}

// Fills `values` from the object; entries that are not settings are skipped, the first few
// of them named in the log.
void ReadValues(const json& document, const std::filesystem::path& file,
                std::map<std::string, Value, std::less<>>& values) {
  constexpr int kSkipsNamed = 8;
  int skipped = 0;
  for (const auto& [key, item] : document.items()) {
    if (std::optional<Value> value = ToValue(item)) {
      values.emplace(key, std::move(*value));
    } else if (++skipped <= kSkipsNamed) {
      Debug::LogWarning("StoredSettings: skipped '" + LogExcerpt(key) + "' in " + file.string() +
                        ": not an int, float or string (" + item.type_name() + ")");
    }
  }
  if (skipped > kSkipsNamed) {
    Debug::LogWarning("StoredSettings: skipped " + std::to_string(skipped - kSkipsNamed) +
                      " more entries of " + file.string() + " that are not settings");
  }
}

// Reads the file into `state`. A missing file is an empty store; anything unusable is logged.
void Load(SettingsState& state, const std::filesystem::path& file) {
  state.loadedFrom = file;
  state.values.clear();
  state.dirty = false;
  state.badFilePending = false;

  RemoveStaleTemporaryFiles(file);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;

  std::string problem;
  try {
    if (const std::optional<json> document = ReadJsonObjectFile(file, problem)) {
      ReadValues(*document, file, state.values);
      return;
    }
  } catch (const std::exception& e) {
    state.values.clear();
    problem = "can't be read (" + LogExcerpt(e.what()) + ")";
  }
  SetAside(state, file, problem);
}

std::string Serialise(const SettingsState& state) {
  // The map and the document order keys alike, so the file lists them as it always has.
  json document = json::object();
  for (const auto& [key, value] : state.values) {
    if (const int* i = std::get_if<int>(&value)) {
      document[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // Widened so the text reads back as exactly this float.
      document[key] = static_cast<double>(*f);
    } else {
      document[key] = std::get<std::string>(value);
    }
  }
  // Invalid UTF-8 in a key or string is replaced rather than failing the whole save.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool WriteOut(SettingsState& state) {
  const std::filesystem::path& file = state.loadedFrom;
  if (state.badFilePending) {
    std::string error;
    if (!KeepBadCopy(file, &error)) {
      Debug::LogError("StoredSettings: not saved, so the unreadable " + file.string() +
                      " is not overwritten (" + error + "); the settings are kept in memory only");
      return false;
    }
    state.badFilePending = false;
  }
  std::string error;
  if (!WriteFileAtomically(file, Serialise(state), &error)) {
    Debug::LogError("StoredSettings: can't save " + file.string() + ": " + error);
    return false;
  }
  state.dirty = false;
  return true;
}

SettingsState& Current() {
  SettingsState& state = State();
  std::string dataDirectory = Application::persistentDataPath();
  if (state.loadedFrom.empty() || state.dataDirectory != dataDirectory) {
    if (state.dirty && !state.loadedFrom.empty()) {
      Debug::LogWarning(
          "StoredSettings: the data directory changed with unsaved settings; saving "
          "them to " +
          state.loadedFrom.string() + " first");
      WriteOut(state);
    }
    Load(state, std::filesystem::path(dataDirectory) / kFileName);
    state.dataDirectory = std::move(dataDirectory);
  }
  return state;
}

template <typename T>
const T* Find(std::string_view key) {
  const auto& values = Current().values;
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, Value value) {
  SettingsState& state = Current();
  auto it = state.values.find(key);
  if (it == state.values.end()) {
    state.values.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  state.dirty = true;
}

}  // namespace

std::filesystem::path StoredSettings::FilePath() {
  return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value) { Set(key, value); }

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Debug::LogWarning("StoredSettings: refused a non-finite value for '" + std::string(key) + "'");
    return;
  }
  Set(key, value);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) { return Current().values.contains(key); }

void StoredSettings::DeleteKey(std::string_view key) {
  SettingsState& state = Current();
  const auto it = state.values.find(key);
  if (it == state.values.end()) return;
  state.values.erase(it);
  state.dirty = true;
}

void StoredSettings::DeleteAll() {
  SettingsState& state = Current();
  if (state.values.empty()) return;
  state.values.clear();
  state.dirty = true;
}

bool StoredSettings::Save() { return WriteOut(Current()); }

bool StoredSettings::Flush() {
  SettingsState& state = State();
  // Written where it was loaded from, even if the data directory has changed since.
  if (!state.dirty || state.loadedFrom.empty()) return true;
  return WriteOut(state);
}

void StoredSettings::ReloadForTests() { State() = SettingsState{}; }

}  // namespace iron
