/*
 * Checks that StoredSettings keeps typed values in memory, writes them to settings.json in the
 * application's data directory, and copes with files it can't use. The fixture gives each test its
 * own data directory and discards whatever an earlier test left in the static store. Most tests
 * follow one path: set values, save, simulate a restart, then read back what the file gave. Others
 * put a file in place before the first read, which works because loading waits until a setting is
 * used.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "platform/services/Application.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/StoredSettings.h"

namespace iron {
namespace {

using testing::CapturedLog;
using testing::Entries;
using testing::HasLine;
using testing::TempDir;
using testing::WriteText;

class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetForTests();
    // The path must be in place before anything touches a setting, or the test would read and
    // write some other directory's file.
    Application::SetDataPathOverride(dir_.path().string());
    StoredSettings::ReloadForTests();
  }
  void TearDown() override {
    // Unsaved changes are dropped while the path still points at this test's directory. Changing
    // the path first could leave them pending, and a directory change causes pending changes to be
    // written.
    StoredSettings::ReloadForTests();
    Application::ResetForTests();
  }

  std::filesystem::path File() const { return dir_ / "settings.json"; }
  std::filesystem::path BadFile() const { return dir_ / "settings.json.bad"; }
  // What the next run of the game would read.
  static void Restart() { StoredSettings::ReloadForTests(); }

  TempDir dir_;
};

// The values are chosen to break a careless number format: the lowest int, the largest float, and
// 0.1f, which has no exact binary form and must still come back equal to the last bit. The name
// adds quotes and non-ASCII letters, which need escaping or UTF-8.
TEST_F(StoredSettingsTest, ValuesSurviveARestartThroughTheFile) {
  StoredSettings::SetInt("Coins", 1250);
  StoredSettings::SetInt("Lowest", std::numeric_limits<int>::min());
  StoredSettings::SetFloat("Volume", 0.1f);
  StoredSettings::SetFloat("Huge", std::numeric_limits<float>::max());
  StoredSettings::SetString("Name", "Robo \"Prime\" ünïcode");
  ASSERT_TRUE(StoredSettings::Save());
  Restart();

  EXPECT_EQ(StoredSettings::GetInt("Coins"), 1250);
  EXPECT_EQ(StoredSettings::GetInt("Lowest"), std::numeric_limits<int>::min());
  EXPECT_EQ(StoredSettings::GetFloat("Volume"), 0.1f);
  EXPECT_EQ(StoredSettings::GetFloat("Huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(StoredSettings::GetString("Name"), "Robo \"Prime\" ünïcode");
  EXPECT_TRUE(StoredSettings::HasKey("Coins"));
  // Reads the file without StoredSettings, to pin its format: one JSON object with the setting
  // names as its keys.
  const auto document = nlohmann::json::parse(*ReadWholeFile(File()));
  EXPECT_EQ(document["Coins"], 1250);
}

TEST_F(StoredSettingsTest, MissingKeysAndOtherTypesGiveTheDefault) {
  StoredSettings::SetString("Level", "three");
  EXPECT_EQ(StoredSettings::GetInt("Missing"), 0);
  EXPECT_EQ(StoredSettings::GetInt("Missing", 7), 7);
  // "Level" exists but holds a string, so the caller's default is returned rather than a converted
  // value.
  EXPECT_EQ(StoredSettings::GetInt("Level", 5), 5);
  EXPECT_EQ(StoredSettings::GetFloat("Level", 0.5f), 0.5f);
  EXPECT_EQ(StoredSettings::GetString("Missing", "none"), "none");
  EXPECT_FALSE(StoredSettings::HasKey("Missing"));
}

TEST_F(StoredSettingsTest, ChangesReachTheFileOnlyWhenSavedOrFlushed) {
  StoredSettings::SetInt("Coins", 5);
  EXPECT_FALSE(std::filesystem::exists(File()));
  ASSERT_TRUE(StoredSettings::Flush());
  // The 6 stays in memory, so the restart brings back the flushed 5.
  StoredSettings::SetInt("Coins", 6);
  Restart();
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 5);
}

TEST_F(StoredSettingsTest, FlushWithoutChangesWritesNothing) {
  // This read makes the store load, so Flush then runs on loaded settings with nothing changed. It
  // must succeed without creating a file.
  EXPECT_FALSE(StoredSettings::HasKey("Coins"));
  ASSERT_TRUE(StoredSettings::Flush());
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(StoredSettingsTest, DeletionsAreSaved) {
  StoredSettings::SetInt("A", 1);
  StoredSettings::SetInt("B", 2);
  StoredSettings::SetInt("C", 3);
  StoredSettings::DeleteKey("B");
  ASSERT_TRUE(StoredSettings::Save());
  Restart();
  EXPECT_TRUE(StoredSettings::HasKey("A"));
  EXPECT_FALSE(StoredSettings::HasKey("B"));
  // After the restart A and C came from the file, so this also proves that saving replaces the old
  // content instead of merging with it.
  StoredSettings::DeleteAll();
  ASSERT_TRUE(StoredSettings::Save());
  Restart();
  EXPECT_FALSE(StoredSettings::HasKey("A"));
  EXPECT_FALSE(StoredSettings::HasKey("C"));
}

// JSON has no form for infinity or NaN. A refused write leaves the key as it was: "Speed" stays 2
// and "Other" is not created, with one warning for each refusal.
TEST_F(StoredSettingsTest, NonFiniteFloatsAreRefused) {
  CapturedLog log;
  StoredSettings::SetFloat("Speed", 2.0f);
  StoredSettings::SetFloat("Speed", std::numeric_limits<float>::infinity());
  StoredSettings::SetFloat("Other", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(StoredSettings::GetFloat("Speed"), 2.0f);
  EXPECT_FALSE(StoredSettings::HasKey("Other"));
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
}

// The byte 0xff can't occur in UTF-8, and nlohmann::json throws by default when asked to write
// such a string. One bad value must not cost the player the others, so "Coins" is what gets
// checked.
TEST_F(StoredSettingsTest, InvalidUtf8DoesNotStopTheSave) {
  StoredSettings::SetString("Name", "bad \xff byte");
  StoredSettings::SetInt("Coins", 9);
  ASSERT_TRUE(StoredSettings::Save());
  Restart();
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 9);
}

struct CorruptCase {
  const char* name;
  // Held as std::string so that a row can contain zero bytes.
  std::string content;
};

// Names the row in failure messages, where GoogleTest would otherwise print the bytes of the
// struct.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptSettingsFile : public StoredSettingsTest,
                            public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSettingsFile, CountsAsEmptyAndIsKeptBesideAsBad) {
  WriteText(File(), GetParam().content);
  CapturedLog log;
  // The default of -1 can't be confused with 0 or with the 12 that some of the broken files
  // contain.
  EXPECT_EQ(StoredSettings::GetInt("Coins", -1), -1);
  EXPECT_TRUE(HasLine(log.Lines(LogLevel::Warning), "settings.json")) << log.Lines().size();
  EXPECT_EQ(ReadWholeFile(BadFile()), GetParam().content);

  StoredSettings::SetInt("Coins", 10);
  ASSERT_TRUE(StoredSettings::Save());
  Restart();
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 10);
  // Saving good settings later must leave the set-aside copy untouched, byte for byte.
  EXPECT_EQ(ReadWholeFile(BadFile()), GetParam().content);
}

// "Truncated" shows that nothing is salvaged from a partial document. "Array" and "BareString" are
// valid JSON but not objects, so they count as corrupt too. "Binary" passes its length of 4
// because of the zero byte inside.
INSTANTIATE_TEST_SUITE_P(Table, CorruptSettingsFile,
                         ::testing::Values(CorruptCase{"Empty", ""},
                                           CorruptCase{"Truncated", "{\"Coins\": 12"},
                                           CorruptCase{"NotJson", "Coins=12"},
                                           CorruptCase{"Array", "[1, 2, 3]"},
                                           CorruptCase{"BareString", "\"Coins\""},
                                           CorruptCase{"Binary", std::string("\xff\xfe\0\x01", 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredSettingsTest, UnreadableFileIsMovedAsideBeforeTheFirstSave) {
  // A directory under the file's name can't be read as a file, whatever rights the user running
  // the test has. Its child later shows that it was moved whole.
  std::filesystem::create_directories(File() / "not-a-file");
  CapturedLog log;
  EXPECT_FALSE(StoredSettings::HasKey("Coins"));
  EXPECT_TRUE(HasLine(log.Lines(LogLevel::Warning), "can't be read"));
  StoredSettings::SetInt("Coins", 3);
  ASSERT_TRUE(StoredSettings::Save());
  EXPECT_TRUE(std::filesystem::exists(BadFile() / "not-a-file"));
  Restart();
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 3);
}

// An entry is judged by itself: 9999999999 is above the int limit of 2147483647 and is skipped,
// while "Coins" beside it loads.
TEST_F(StoredSettingsTest, WrongTypedEntriesAreSkippedAndTheRestKept) {
  WriteText(File(), R"({
    "Coins": 120,
    "Sound": true,
    "Unlocked": [1, 2],
    "TooBig": 9999999999,
    "Nested": {"a": 1},
    "Nothing": null,
    "Name": "Robo",
    "Volume": 0.5
  })");
  CapturedLog log;
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 120);
  EXPECT_EQ(StoredSettings::GetString("Name"), "Robo");
  EXPECT_EQ(StoredSettings::GetFloat("Volume"), 0.5f);
  for (const char* key : {"Sound", "Unlocked", "TooBig", "Nested", "Nothing"}) {
    EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
    EXPECT_TRUE(HasLine(log.Lines(LogLevel::Warning), std::string("skipped '") + key + "'")) << key;
  }
  // One warning for each skipped entry. The reads in the loop add none, so the file was not loaded
  // again.
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 5u);
  // A document that is an object with some unusable entries is not treated as corrupt, so no copy
  // is set aside.
  EXPECT_FALSE(std::filesystem::exists(BadFile()));
}

TEST_F(StoredSettingsTest, ChangingTheDataDirectoryReadsThatDirectorysFile) {
  TempDir other;
  WriteText(other / "settings.json", R"({"Coins": 2})");
  StoredSettings::SetInt("Coins", 1);
  // Saved first, so the switch has nothing pending and the second switch finds 1 in the file.
  ASSERT_TRUE(StoredSettings::Save());

  Application::SetDataPathOverride(other.path().string());
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 2);
  Application::SetDataPathOverride(dir_.path().string());
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 1);
}

TEST_F(StoredSettingsTest, UnsavedChangesAreWrittenWhereTheyBelongWhenTheDirectoryChanges) {
  TempDir other;
  StoredSettings::SetInt("Coins", 4);
  Application::SetDataPathOverride(other.path().string());
  // The new directory has no settings, so the key is gone. By the time this returns, the pending 4
  // has been written to the old directory.
  EXPECT_FALSE(StoredSettings::HasKey("Coins"));
  const auto document = nlohmann::json::parse(*ReadWholeFile(File()));
  EXPECT_EQ(document["Coins"], 4);
}

TEST_F(StoredSettingsTest, SaveThatFailsSaysSoAndKeepsTheChanges) {
  StoredSettings::SetInt("Coins", 4);
  // Something other than a settings file has taken the name since the settings were read.
  std::filesystem::create_directories(File() / "in-the-way");
  CapturedLog log;
  // A non-empty directory can't be replaced by a file, so the save has to fail.
  EXPECT_FALSE(StoredSettings::Save());
  EXPECT_TRUE(HasLine(log.Lines(LogLevel::Error), "can't save"));
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 4);
  std::filesystem::remove_all(File());
  // Flush skips unchanged settings, so the failed save must have left them marked as changed. The
  // restart below proves that this call really wrote the file.
  EXPECT_TRUE(StoredSettings::Flush());
  Restart();
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 4);
}

}  // namespace
}  // namespace iron
