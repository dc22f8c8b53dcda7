// The save file store: keeps SaveData::Instance in "SavedGame.json" in the data directory,
// guarded by a SHA-256 of the record's own text so that a hand-edited file resets progress.
// Every change of progress is written through at once with SaveProgress.
#pragma once

#include <string>
#include <string_view>

namespace iron {

class SaveData;

class SaveLoad {
 public:
  static constexpr const char* kFileName = "SavedGame.json";
  // Where a save that can't be read at all is kept for a person to look at (the older ones
  // move along to .bad.1 and on).
  static constexpr const char* kBadCopySuffix = ".bad";

  static std::string GetSavePath();
  // The text the hash is taken over: the current record with an empty hash.
  static std::string SaveObjectJSON();
  // SHA-256 of the bytes of `saveContent` as 64 lowercase hexadecimal digits.
  static std::string HashGenerator(std::string_view saveContent);
  // Stamps the current record with a fresh hash and replaces the file. A failed write is
  // logged and returns false; the old file stays whole and play goes on with the record in
  // memory.
  static bool SaveProgress();
  // Fills the current record from the file and checks its hash; writes a new file when there
  // is none; resets progress to the defaults when the file was changed or can't be read. An
  // unreadable file is kept as a bad copy first; when no copy can be made it is left in place,
  // and no save or delete touches it until one can, while play goes on in memory.
  static void LoadProgress();
  // Removes the file; nothing happens when there is none.
  static void DeleteProgress();

  // While held (see Progress::Action), SaveProgress only notes that a save is owed; the last
  // release writes it, once. Holds nest.
  static void HoldSaves();
  static void ReleaseSaves();
  // Files written by SaveProgress in this process, for checking how often an action saves.
  static long long WriteCount();

  // What a save does before it writes: stamps the current record with a fresh hash and returns
  // the file's text.
  static std::string StampAndSerialize();
  // The file's text for `record` carrying `hash` (SaveObjectJSON is this with an empty hash).
  static std::string Serialize(const SaveData& record, std::string_view hash);
};

}  // namespace iron
