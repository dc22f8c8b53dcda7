#include "core/SaveLoad.h"

#include <openssl/evp.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/SaveData.h"
#include "platform/services/Application.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BadCopies.h"
#include "platform/services/Debug.h"
#include "platform/services/JsonFileReader.h"
#include "platform/services/LogExcerpt.h"

namespace iron {

namespace {

// Written in the record's order; read key-sorted, which looks keys up fast.
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kIndent = 4;
constexpr const char* kHashKey = "hashOfSaveData";

// Names come from scenes and may hold bytes that are not UTF-8; they are written replaced,
// the same way in the file and in the hash input, so the file still verifies.
std::string Dump(const Json& json) {
  return json.dump(kIndent, ' ', false, Json::error_handler_t::replace);
}

// Built in place: nlohmann copies every element of an initializer list.
void AppendPlayer(Json& players, const PlayerSaveableAttributes& player) {
  Json& out = players.emplace_back(Json::object());
  out["Name"] = player.Name;
  Json& colors = out["colors"] = Json::array();
  for (bool locked : player.colors) colors.emplace_back(locked);
  out["SelectedColor"] = player.SelectedColor;
  out["Locked"] = player.Locked;
}

void WriteDailyRewards(Json& out, const std::optional<DailyRewardsSaveableData>& data) {
  // A record without daily rewards is written as null, in the file and in the hash input alike.
  if (!data) {
    out = nullptr;
    return;
  }
  out = Json::object();
  Json& rewards = out["rewards"] = Json::array();
  for (const auto& reward : data->rewards) {
    Json& r = rewards.emplace_back(Json::object());
    r["name"] = reward.name;
    r["isClaimed"] = reward.isClaimed;
  }
  out["lastRewardClaimTime"] = data->lastRewardClaimTime;
}

// The record's keys in the order of its fields.
Json ToJson(const SaveData& record, std::string_view hash) {
  Json json = Json::object();
  json["RemoveAds"] = record.RemoveAds;
  // Widened to double: reading it back and narrowing gives the same float, so the text of a
  // record read from a file is the text that was hashed.
  json["TargetInLevel"] = static_cast<double>(record.TargetInLevel);
  json["Level"] = record.Level;
  json["Coins"] = record.Coins;
  json["Germs"] = record.Germs;
  Json& players = json["players"] = Json::array();
  for (const auto& player : record.players) AppendPlayer(players, player);
  json[kHashKey] = hash;
  WriteDailyRewards(json["dailyRewardsData"], record.dailyRewardsData);
  return json;
}

// Readers: a key of the wrong type, or a number out of range, leaves the field as it was; the
// hash check then sees the difference.
const ReadJson* Field(const ReadJson& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() ? &*found : nullptr;
}

void Read(const ReadJson& object, const char* key, bool& out) {
  if (const ReadJson* v = Field(object, key); v != nullptr && v->is_boolean()) out = v->get<bool>();
}

void Read(const ReadJson& object, const char* key, int& out) {
  const ReadJson* v = Field(object, key);
  if (v == nullptr) return;
  if (v->is_number_unsigned()) {
    const auto value = v->get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(INT_MAX)) out = static_cast<int>(value);
  } else if (v->is_number_integer()) {
    const auto value = v->get<std::int64_t>();
    if (value >= INT_MIN && value <= INT_MAX) out = static_cast<int>(value);
  }
}

void Read(const ReadJson& object, const char* key, float& out) {
  const ReadJson* v = Field(object, key);
  if (v == nullptr || !v->is_number()) return;
  const double value = v->get<double>();
  if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) out = static_cast<float>(value);
}

void Read(const ReadJson& object, const char* key, std::string& out) {
  if (const ReadJson* v = Field(object, key); v != nullptr && v->is_string()) {
    out = v->get<std::string>();
  }
}

// Calls `read` for each element of the array under `key` that is an object.
template <class F>
void ForEachObjectIn(const ReadJson& object, const char* key, F&& read) {
  const ReadJson* array = Field(object, key);
  if (array == nullptr || !array->is_array()) return;
  for (const ReadJson& element : *array) {
    if (element.is_object()) read(element);
  }
}

PlayerSaveableAttributes PlayerFromJson(const ReadJson& json) {
  PlayerSaveableAttributes player;
  Read(json, "Name", player.Name);
  if (const ReadJson* colors = Field(json, "colors"); colors != nullptr && colors->is_array()) {
    for (const ReadJson& c : *colors) {
      if (c.is_boolean()) player.colors.push_back(c.get<bool>());
    }
  }
  Read(json, "SelectedColor", player.SelectedColor);
  Read(json, "Locked", player.Locked);
  return player;
}

std::optional<DailyRewardsSaveableData> DailyRewardsFromJson(const ReadJson& object) {
  const ReadJson* json = Field(object, "dailyRewardsData");
  if (json == nullptr || !json->is_object()) return std::nullopt;
  DailyRewardsSaveableData data;
  ForEachObjectIn(*json, "rewards", [&](const ReadJson& r) {
    Orv_DailyRewardSaveableAttributes reward;
    Read(r, "name", reward.name);
    Read(r, "isClaimed", reward.isClaimed);
    data.rewards.push_back(std::move(reward));
  });
  Read(*json, "lastRewardClaimTime", data.lastRewardClaimTime);
  return data;
}

// A default record overwritten by every key of the object that fits its field.
SaveData FromJson(const ReadJson& json) {
  SaveData record;
  Read(json, "RemoveAds", record.RemoveAds);
  Read(json, "TargetInLevel", record.TargetInLevel);
  Read(json, "Level", record.Level);
  Read(json, "Coins", record.Coins);
  Read(json, "Germs", record.Germs);
  ForEachObjectIn(json, "players",
                  [&](const ReadJson& p) { record.players.push_back(PlayerFromJson(p)); });
  Read(json, kHashKey, record.hashOfSaveData);
  record.dailyRewardsData = DailyRewardsFromJson(json);
  return record;
}

// The record in the file; nullopt, with what is wrong, when it can't be read. Nothing a file
// holds makes this throw: a failure of any kind is an unreadable file.
std::optional<SaveData> ReadSave(const std::string& path, std::string& problem) {
  try {
    const std::optional<ReadJson> document = ReadJsonObjectFile(path, problem);
    if (!document) return std::nullopt;
    return FromJson(*document);
  } catch (const std::exception& e) {
    problem = "can't be read (" + LogExcerpt(e.what()) + ")";
    return std::nullopt;
  }
}

// The file's text from the hash input: the same text with the hash in its place. The empty
// hash is found by its line, which only the record's own key can match (a newline inside a
// name is written escaped), so splicing equals serialising again, at half the cost.
std::string WithHash(std::string hashInput, const SaveData& record) {
  static const std::string kEmptyHashLine =
      "\n" + std::string(kIndent, ' ') + "\"" + kHashKey + "\": \"\"";
  const std::size_t at = hashInput.find(kEmptyHashLine);
  if (at == std::string::npos) return SaveLoad::Serialize(record, record.hashOfSaveData);
  hashInput.insert(at + kEmptyHashLine.size() - 1, record.hashOfSaveData);
  return hashInput;
}

// JSON has no NaN or infinity; such a multiplier would be written as null and never read back.
void RefuseNonFiniteNumbers(SaveData& record) {
  if (std::isfinite(record.TargetInLevel)) return;
  Debug::LogError("SaveProgress: TargetInLevel is not a finite number; saving the default " +
                  std::to_string(static_cast<int>(SaveData::kDefaultTargetInLevel)) + " instead");
  record.TargetInLevel = SaveData::kDefaultTargetInLevel;
}

SaveData& CurrentRecord(const char* caller) {
  if (!SaveData::Instance) {
    Debug::LogError(std::string("SaveLoad.") + caller +
                    ": no save record was stored before; using a default one");
    SaveData::Instance = std::make_unique<SaveData>();
  }
  return *SaveData::Instance;
}

// An unreadable save that could not be kept as a bad copy: it is the only copy of its bytes,
// so nothing deletes or replaces it while play goes on with the progress in memory.
std::string& UncopiedBadFile() {
  static std::string path;
  return path;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// True when nothing stops replacing or deleting `path`: no unreadable file is held there, or
// it is gone, or it can be kept as a bad copy now. `error` says why not.
bool ReleaseUncopiedBadFile(const std::string& path, std::string& error) {
  std::string& held = UncopiedBadFile();
  if (held != path) return true;
  if (Exists(path) && !KeepBadCopy(path, &error)) return false;
  held.clear();
  return true;
}

// Moves a file that is not a readable save aside, so nobody's progress vanishes unseen; when
// that fails the file is held where it is.
void KeepAside(const std::string& path, const std::string& problem) {
  std::string error;
  if (!KeepBadCopy(path, &error)) {
    UncopiedBadFile() = path;
    Debug::LogError("Save file '" + path + "' " + problem + " and no copy of it can be kept (" +
                    error + "); it is left as it is and play goes on with the progress in memory");
    return;
  }
  Debug::LogWarning("Save file '" + path + "' " + problem + "; kept as '" +
                    BadCopyPath(path).string() + "'");
}

void ResetProgress() {
  *SaveData::Instance = SaveData{};
  if (UncopiedBadFile().empty()) SaveLoad::DeleteProgress();
  SaveLoad::SaveProgress();
  Debug::LogWarning("Save file modification detected, Resetting your progress !");
}

}  // namespace

std::string SaveLoad::GetSavePath() {
  return (fs::path(Application::persistentDataPath()) / kFileName).string();
}

std::string SaveLoad::Serialize(const SaveData& record, std::string_view hash) {
  return Dump(ToJson(record, hash));
}

std::string SaveLoad::SaveObjectJSON() { return Serialize(CurrentRecord("SaveObjectJSON"), ""); }

std::string SaveLoad::HashGenerator(std::string_view saveContent) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, EVP_sha256(), nullptr) !=
      1) {
    Debug::LogError("HashGenerator: SHA-256 failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

std::string SaveLoad::StampAndSerialize() {
  SaveData& record = CurrentRecord("SaveProgress");
  RefuseNonFiniteNumbers(record);
  std::string text = Serialize(record, "");
  record.hashOfSaveData = HashGenerator(text);
  return WithHash(std::move(text), record);
}

namespace {
int holds = 0;
bool owed = false;
long long writes = 0;
}  // namespace

void SaveLoad::HoldSaves() { ++holds; }

void SaveLoad::ReleaseSaves() {
  if (holds == 0 || --holds > 0 || !owed) return;
  owed = false;
  SaveProgress();
}

long long SaveLoad::WriteCount() { return writes; }

bool SaveLoad::SaveProgress() {
  if (holds > 0) {
    owed = true;
    return true;
  }
  ++writes;
  const std::string text = StampAndSerialize();
  const std::string path = GetSavePath();
  std::string error;
  if (!ReleaseUncopiedBadFile(path, error)) {
    Debug::LogError("Progress not saved to '" + path +
                    "': the unreadable file there has no copy (" + error +
                    "); play goes on with the progress in memory");
    return false;
  }
  if (!WriteFileAtomically(path, text, &error)) {
    Debug::LogError("Progress could not be saved to '" + path + "' (" + error +
                    "); the last save is kept and play goes on with the progress in memory");
    return false;
  }
  return true;
}

void SaveLoad::LoadProgress() {
  SaveData& record = CurrentRecord("LoadProgress");
  const std::string path = GetSavePath();
  UncopiedBadFile().clear();
  RemoveStaleTemporaryFiles(path);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    Debug::Log("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }
  std::string problem;
  std::optional<SaveData> read = ReadSave(path, problem);
  if (!read) {
    KeepAside(path, problem);
    ResetProgress();
  } else {
    record = std::move(*read);
    if (HashGenerator(Serialize(record, "")) != record.hashOfSaveData) ResetProgress();
  }
  Debug::Log("Game Load Successful --> " + path);
}

void SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  std::string error;
  if (!ReleaseUncopiedBadFile(path, error)) {
    Debug::LogError("DeleteProgress: '" + path +
                    "' is not removed: it can't be read and has no copy (" + error + ")");
    return;
  }
  std::error_code ec;
  if (!fs::remove(path, ec) && ec) {
    Debug::LogError("DeleteProgress: can't remove '" + path + "': " + ec.message());
  }
}

}  // namespace iron
