// The save file: first run, round trip, tamper detection, unreadable files kept aside, and
// saves that fail or are cut short leaving the last good file in place.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "platform/services/BadCopies.h"

namespace iron {
namespace {

using Json = nlohmann::ordered_json;

// Drives the save store against files on disk and checks the record in SaveData::Instance, the
// text written and the log lines. Most tests follow one cycle: put a record in the slot, save it,
// perhaps alter the file, put a fresh default record in the slot to stand for a restarted process,
// then load. Loading fills the record already in the slot, so without that fresh record old values
// could pass for loaded ones. The messages are compared whole or as prefixes, so the store's
// wording is under test too.
constexpr const char* kModified = "Save file modification detected, Resetting your progress !";
constexpr const char* kLoaded = "Game Load Successful --> ";
constexpr const char* kCreated = "New Game Creation Successful --> ";

// SHA-256 as lowercase hex, computed here rather than through the store.
std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest sets length to the bytes it wrote, 32 for SHA-256, and the loop below goes by that
  // rather than by the larger buffer.
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  // Two hex digits and the terminating null. The digest bytes are unsigned, so none prints wider
  // than that; 10 becomes "0a".
  char byte[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

// The file's text with the stored hash value cut out, as the hash was taken over it.
std::string WithHashEmptied(std::string text, const std::string& hash) {
  // Searching with the quotes matches a whole JSON string. If the hash is missing, the marker text
  // makes the caller's comparison fail with a readable reason.
  const std::size_t at = text.find("\"" + hash + "\"");
  if (at == std::string::npos) return "<hash not in the file>";
  // The two extra characters are the quotes: a 64-digit hash means 66 characters give way to an
  // empty string.
  return text.replace(at, hash.size() + 2, "\"\"");
}

// Changes the first match only. A missing `from` yields a marker that is not JSON, so a test whose
// pattern no longer fits cannot pass on an unaltered file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? "<'" + from + "' not found>" : text.replace(at, from.size(), to);
}

class SaveLoadTest : public testing::CoreTest {
 protected:
  // Saves `record` as the current progress, then starts the next process's load: a fresh
  // default record filled from the file.
  void SaveThenReload(const SaveData& record) {
    SaveData::Instance = std::make_unique<SaveData>(record);
    // ASSERT leaves only this helper, not the calling test, which then goes on to its own checks.
    ASSERT_TRUE(SaveLoad::SaveProgress());
    SaveData::Instance = std::make_unique<SaveData>();
    // Cleared after the save so that the log checks see the load alone.
    log.Clear();
    SaveLoad::LoadProgress();
  }

  void ExpectDefaultProgress() const {
    SaveData expected;
    // The hash is taken from the loaded record, so the comparison covers the other fields; the
    // hash itself is only checked for its length, 32 bytes as 64 hex digits.
    expected.hashOfSaveData = SaveData::Instance->hashOfSaveData;
    EXPECT_EQ(*SaveData::Instance, expected);
    EXPECT_EQ(SaveData::Instance->hashOfSaveData.size(), 64u);
  }

  // The lines of the log that come from the store itself, in order.
  std::vector<std::string> StoreLines() const {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines()) {
      // The two success messages end in the file's path, so they match by prefix; the warning has
      // no tail and must match exactly.
      if (line == kModified || line.starts_with(kLoaded) || line.starts_with(kCreated)) {
        out.push_back(line);
      }
    }
    return out;
  }
};

TEST_F(SaveLoadTest, FirstRunWritesTheDefaultRecordWhoseHashIsTheDigestOfItsOwnText) {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();

  EXPECT_EQ(StoreLines(), std::vector<std::string>{kCreated + SavePath().string()});
  const std::string text = SaveText();
  const Json file = Json::parse(text);
  const std::vector<std::string> keys = {"RemoveAds",      "TargetInLevel",   "Level",
                                         "Coins",          "Germs",           "players",
                                         "hashOfSaveData", "dailyRewardsData"};
  std::vector<std::string> fileKeys;
  // ordered_json keeps the keys in file order, so the comparison pins their order as well as their
  // names.
  for (const auto& [key, value] : file.items()) fileKeys.push_back(key);
  EXPECT_EQ(fileKeys, keys);
  EXPECT_EQ(file["Level"], 1);
  EXPECT_EQ(file["TargetInLevel"], 200.0);
  EXPECT_EQ(file["Coins"], 0);
  EXPECT_EQ(file["players"], Json::array());
  EXPECT_TRUE(file["dailyRewardsData"].is_null());
  // JSON strings hold line breaks only in escaped form, so a raw one can only come from the
  // layout.
  EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";

  const std::string hash = file["hashOfSaveData"];
  EXPECT_EQ(hash, SaveData::Instance->hashOfSaveData);
  // A hash cannot cover itself, so it is taken over the text with an empty value in its place, and
  // putting that back must give the same digest.
  EXPECT_EQ(Sha256Hex(WithHashEmptied(text, hash)), hash);
  // SaveObjectJSON must leave the hash empty even though the record in the slot now carries one.
  EXPECT_EQ(SaveLoad::SaveObjectJSON(), WithHashEmptied(text, hash));
}

TEST_F(SaveLoadTest, HashGeneratorIsLowercaseSha256) {
  // Two well-known digests fix the algorithm and the letter case independently of the save format.
  EXPECT_EQ(SaveLoad::HashGenerator(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SaveLoad::HashGenerator("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(SaveLoadTest, RoundTripReproducesEveryFieldAndVerifies) {
  const SaveData record = FullRecord();
  SaveThenReload(record);

  SaveData expected = record;
  // `record` was copied into the slot before the save, so it lacks the hash that came back from
  // the file.
  expected.hashOfSaveData = SaveData::Instance->hashOfSaveData;
  EXPECT_EQ(*SaveData::Instance, expected);
  EXPECT_EQ(StoreLines(), std::vector<std::string>{kLoaded + SavePath().string()});
}

TEST_F(SaveLoadTest, FloatsAndOddNamesRoundTripToTheSameText) {
  // Values that short or careless formatting would lose: fractions with no exact binary form, a
  // negative zero and both ends of the range. 16777217 is 2^24 + 1, which a float cannot hold, so
  // it is already rounded to 16777216 here.
  const float targets[] = {0.1f,
                           3.7f,
                           1e-7f,
                           123.456f,
                           16777217.0f,
                           -0.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min()};
  for (float target : targets) {
    SCOPED_TRACE(target);
    SaveData record = FullRecord();
    record.TargetInLevel = target;
    // The first escapes are valid UTF-8, while 0xff never is. The space after \xff matters:
    // without it the b of "byte" would be read as another hex digit.
    record.players[0].Name = "Quote \" back\\slash \t tab \xe2\x9c\x93 and bad \xff byte";
    // A name that imitates the file's own hash line, so finding the hash by a plain text search
    // must not pick this one.
    record.players[1].Name = "\n    \"hashOfSaveData\": \"\"";
    SaveThenReload(record);
    EXPECT_FALSE(log.Contains(kModified));
    // Compared by bits because -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(SaveData::Instance->TargetInLevel),
              std::bit_cast<std::uint32_t>(target));
    const std::string first = SaveText();
    // Writing the loaded record again must give the same bytes; otherwise the hash would change
    // from one save to the next with no change in progress.
    EXPECT_EQ(first, SaveLoad::Serialize(*SaveData::Instance, SaveData::Instance->hashOfSaveData));
    ASSERT_TRUE(SaveLoad::SaveProgress());
    EXPECT_EQ(SaveText(), first);
  }
}

TEST_F(SaveLoadTest, NonFiniteTargetIsSavedAsTheDefaultAndStillVerifies) {
  // JSON has no number for NaN or infinity. The hash must be taken over the substituted 200, or
  // the next load would report a modification.
  for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
    SaveData record = FullRecord();
    record.TargetInLevel = bad;
    SaveThenReload(record);
    EXPECT_FALSE(log.Contains(kModified));
    EXPECT_EQ(SaveData::Instance->TargetInLevel, 200.0f);
    // Shows that only the target fell back, not the whole record.
    EXPECT_EQ(SaveData::Instance->Coins, record.Coins);
  }
}

struct FileChange {
  // Serves as the printed value and as the test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* what;
  std::function<std::string(const std::string& text)> change;
  bool resets;
  // Set for files that cannot be read as a JSON object. A readable object with a wrong hash resets
  // without leaving a copy.
  bool keepsBadCopy;
};
// GoogleTest finds this by argument type and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const FileChange& c, std::ostream* os) { *os << c.what; }

// The base fixture already brings in testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class SaveFileChangeTest : public SaveLoadTest, public ::testing::WithParamInterface<FileChange> {};

TEST_P(SaveFileChangeTest, ResetsExactlyWhenAValueChanged) {
  const FileChange& c = GetParam();
  SaveData::Instance = std::make_unique<SaveData>(FullRecord());
  ASSERT_TRUE(SaveLoad::SaveProgress());
  const std::string changed = c.change(SaveText());
  WriteSave(changed);

  SaveData::Instance = std::make_unique<SaveData>();
  log.Clear();
  SaveLoad::LoadProgress();

  const std::string bad = SavePath().string() + SaveLoad::kBadCopySuffix;
  if (!c.resets) {
    EXPECT_EQ(SaveData::Instance->Coins, 4321);
    EXPECT_EQ(StoreLines(), std::vector<std::string>{kLoaded + SavePath().string()});
    EXPECT_EQ(SaveText(), changed) << "a file that verifies is left as it is";
    return;
  }
  ExpectDefaultProgress();
  // A reset still ends with the load message, after the warning.
  EXPECT_EQ(StoreLines(), (std::vector<std::string>{kModified, kLoaded + SavePath().string()}));
  // With no copy expected, the file must not exist at all. For the empty file the copy must exist
  // and be empty, which differs from nullopt.
  EXPECT_EQ(ReadWholeFile(bad), c.keepsBadCopy ? std::optional(changed) : std::nullopt);
  // The file written by the reset verifies on the next start.
  SaveData::Instance = std::make_unique<SaveData>();
  log.Clear();
  SaveLoad::LoadProgress();
  EXPECT_EQ(StoreLines(), std::vector<std::string>{kLoaded + SavePath().string()});
}

Json Parsed(const std::string& text) { return Json::parse(text); }

INSTANTIATE_TEST_SUITE_P(
    Changes, SaveFileChangeTest,
    ::testing::Values(
        FileChange{
            "CoinsEditedByHand",
            [](const std::string& t) { return Replace(t, "\"Coins\": 4321", "\"Coins\": 999999"); },
            true, false},
        FileChange{"CharacterUnlockedByHand",
                   [](const std::string& t) {
                     Json j = Parsed(t);
                     j["players"][7]["Locked"] = false;
                     return j.dump(4);
                   },
                   true, false},
        FileChange{"CoinsWrittenAsAFraction",
                   [](const std::string& t) { return Replace(t, "4321", "4321.5"); }, true, false},
        FileChange{"CoinsBeyondAnInt",
                   [](const std::string& t) { return Replace(t, "4321", "4294971617"); }, true,
                   false},
        FileChange{"HashKeyRemoved",
                   [](const std::string& t) {
                     Json j = Parsed(t);
                     j.erase("hashOfSaveData");
                     return j.dump(4);
                   },
                   true, false},
        FileChange{"HashEmptied",
                   [](const std::string& t) {
                     Json j = Parsed(t);
                     j["hashOfSaveData"] = "";
                     return j.dump(4);
                   },
                   true, false},
        FileChange{"Compacted", [](const std::string& t) { return Parsed(t).dump(); }, false,
                   false},
        FileChange{"ReindentedWithTabs",
                   [](const std::string& t) { return Parsed(t).dump(1, '\t'); }, false, false},
        FileChange{"KeysReversedAndAnUnknownKeyAdded",
                   [](const std::string& t) {
                     const Json j = Parsed(t);
                     Json reversed = Json::object();
                     reversed["addedByAnotherVersion"] = {1, 2, 3};
                     // ordered_json appends new keys at the end, so walking backwards really
                     // reverses the order in the file. The unknown key must not affect the hash.
                     for (auto it = j.crbegin(); it != j.crend(); ++it) {
                       reversed[std::string(it.key())] = it.value();
                     }
                     return reversed.dump(2);
                   },
                   false, false},
        FileChange{"Truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); },
                   true, true},
        FileChange{"Binary",
                   [](const std::string&) {
                     std::string bytes(512, '\0');
                     for (std::size_t i = 0; i < bytes.size(); ++i) {
                       // 37 is odd, so the sequence 0, 37, 74 and so on passes through all 256
                       // byte values, twice in 512. The zero bytes among them would cut short a
                       // copy made as a C string.
                       bytes[i] = static_cast<char>(i * 37 % 256);
                     }
                     return bytes;
                   },
                   true, true},
        FileChange{"Empty", [](const std::string&) { return std::string(); }, true, true},
        FileChange{"JsonButNotAnObject", [](const std::string&) { return std::string("[1, 2]"); },
                   true, true}),
    [](const ::testing::TestParamInfo<FileChange>& info) { return std::string(info.param.what); });

TEST_F(SaveLoadTest, FileCopiedFromAnotherRecordResets) {
  SaveData::Instance = std::make_unique<SaveData>(FullRecord());
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Read before the slot is replaced, because the save stores the hash in the record it wrote.
  const std::string hashOfFull = SaveData::Instance->hashOfSaveData;
  SaveData::Instance = std::make_unique<SaveData>();
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Another record's values under this record's hash.
  Json j = Json::parse(SaveText());
  j["hashOfSaveData"] = hashOfFull;
  WriteSave(j.dump(4));

  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_TRUE(log.Contains(kModified));
}

TEST_F(SaveLoadTest, MissingKeysKeepTheirDefaultsAndAKeyOfTheWrongTypeIsIgnored) {
  SaveData record;
  record.Coins = 50;
  SaveData::Instance = std::make_unique<SaveData>(record);
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Only what differs from a default record, plus noise that must not be read as values.
  Json j = Json::object();
  // The hash covers the complete record, so this short file verifies only if the absent keys count
  // with their default values.
  j["Coins"] = 50;
  // Were the text "7" converted to a number, the level would differ from the hashed 1 and the load
  // would reset.
  j["Level"] = "7";
  j["players"] = nullptr;
  j["hashOfSaveData"] = SaveData::Instance->hashOfSaveData;
  WriteSave(j.dump());

  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_FALSE(log.Contains(kModified));
  EXPECT_EQ(SaveData::Instance->Coins, 50);
  EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST_F(SaveLoadTest, AFailedWriteKeepsTheOldFileAndTheProgressInMemory) {
  SaveData::Instance = std::make_unique<SaveData>(FullRecord());
  ASSERT_TRUE(SaveLoad::SaveProgress());
  const std::string before = SaveText();

  SaveData::Instance->Coins += 100;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards without
  // privileges.
  small.rlim_cur = 256;  // the disk fills up part way through the save
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error the store can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later because the limit holds for the whole process and would
  // also hit other file output.
  const bool written = SaveLoad::SaveProgress();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(SaveText(), before);
  // 4321 plus the 100 just earned: a failed save must not roll the record back.
  EXPECT_EQ(SaveData::Instance->Coins, 4421);
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(DataDir())) {
    entries.push_back(e.path().filename().string());
  }
  // The save alone remains, so the failed attempt has removed its partial file.
  EXPECT_EQ(entries, std::vector<std::string>{"SavedGame.json"});

  // Once there is room again the next save writes everything that was earned.
  ASSERT_TRUE(SaveLoad::SaveProgress());
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_EQ(SaveData::Instance->Coins, 4421);
}

TEST_F(SaveLoadTest, ASaveCutShortBeforeItsRenameLeavesTheOldFileValid) {
  SaveData::Instance = std::make_unique<SaveData>(FullRecord());
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // What a crash in the middle of the next save leaves behind: half a temporary file.
  SaveData next = FullRecord();
  next.Coins = 1;
  const std::string half = SaveLoad::Serialize(next, "");
  // The unnamed stream closes at the end of this statement, so the half file is on disk before the
  // load.
  std::ofstream(DataDir() / "SavedGame.json.tmp.4242.0") << half.substr(0, half.size() / 2);

  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_FALSE(log.Contains(kModified));
  EXPECT_EQ(SaveData::Instance->Coins, 4321);
}

TEST_F(SaveLoadTest, DeleteProgressRemovesTheFileAndIsHarmlessWithoutOne) {
  SaveLoad::DeleteProgress();
  EXPECT_TRUE(log.Lines().empty());
  SaveData::Instance = std::make_unique<SaveData>();
  ASSERT_TRUE(SaveLoad::SaveProgress());
  SaveLoad::DeleteProgress();
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveLoadTest, ProgressResetWritesAFreshGameAtOnce) {
  SaveData::Instance = std::make_unique<SaveData>(FullRecord());
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // The main menu's reset: empty the slot, delete the file, load into a fresh record.
  SaveData::Instance.reset();
  SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  log.Clear();
  SaveLoad::LoadProgress();
  // The created message, not the loaded one, shows that the load found no file and wrote a new
  // one.
  EXPECT_EQ(StoreLines(), std::vector<std::string>{kCreated + SavePath().string()});
  EXPECT_EQ(Json::parse(SaveText())["Coins"], 0);
}

TEST_F(SaveLoadTest, AnUnreadableFileWithNoCopyOutlivesAResetAndIsKeptOnceACopyCanBeMade) {
  WriteSave("damaged");
  for (int age = 0; age < kKeptBadCopies; ++age) {
    // A directory with a file in it cannot be replaced by a plain rename or remove, so with all
    // the places taken this way no copy can be made.
    const std::filesystem::path place = BadCopyPath(SavePath(), age);
    std::filesystem::create_directories(place);
    std::ofstream(place / "notes.txt") << "someone's notes";
  }
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  // The main menu's reset: empty the slot, delete the file, load into a fresh record.
  SaveData::Instance.reset();
  SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  // Neither the delete nor the two loads may drop the only copy of the damaged text.
  EXPECT_EQ(SaveText(), "damaged");

  // Freeing the last place is enough: the copy must still turn up at the place BadCopyPath gives
  // without an age.
  std::filesystem::remove_all(BadCopyPath(SavePath(), kKeptBadCopies - 1));
  SaveData::Instance->Coins = 9;
  EXPECT_TRUE(SaveLoad::SaveProgress());
  EXPECT_EQ(ReadWholeFile(BadCopyPath(SavePath())), "damaged");
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_EQ(SaveData::Instance->Coins, 9);
}

TEST_F(SaveLoadTest, SavingWithoutARecordIsLoggedAndWritesTheDefaults) {
  // The test puts no record in the slot. The save still succeeds, and the single error is the only
  // sign that defaults were written.
  EXPECT_TRUE(SaveLoad::SaveProgress());
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(Json::parse(SaveText())["Level"], 1);
}

}  // namespace
}  // namespace iron
