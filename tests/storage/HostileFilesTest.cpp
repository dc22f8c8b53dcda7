// Hostile files in place of the save and of the settings, each through the real start-up of
// both stores: start-up must finish, the next start must read what was saved after it, and the
// player's bytes must still be somewhere a person can find them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/services/StoredSettings.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

namespace fs = std::filesystem;

// Longer than any line the stores write about a file of their own; a line past it quotes
// the file's content.
constexpr std::size_t kLongestLogLine = 1000;
// More than a start-up writes about one bad file; a log past it repeats itself per entry.
constexpr std::size_t kMostLogLinesOfAStart = 20;
constexpr int kCoinsInFile = 5;
constexpr int kCoinsEarnedAfterStart = 77;

// One of the two stores, driven the way the game drives it.
struct Store {
  const char* name;
  const char* fileName;
  // A readable file holding kCoinsInFile coins, with `members` (JSON members, each followed by a
  // comma) added at the front.
  std::function<std::string(const std::string& members)> validText;
  // The start of a run; the coins that start-up read.
  std::function<int()> start;
  std::function<bool(int coins)> save;
};

std::string ValidSaveText(const std::string& members) {
  SaveData record;
  record.Coins = kCoinsInFile;
  std::string text =
      SaveLoad::Serialize(record, SaveLoad::HashGenerator(SaveLoad::Serialize(record, "")));
  return text.insert(1, members);
}

const Store kSave{"Save", SaveLoad::kFileName, ValidSaveText,
                  [] {
                    GameManager::ResetForTests();
                    GameManager::Instance().StartSession();
                    return SaveData::Instance->Coins;
                  },
                  [](int coins) {
                    SaveData::Instance->Coins = coins;
                    return SaveLoad::SaveProgress();
                  }};

const Store kSettings{"Settings", "settings.json",
                      [](const std::string& members) {
                        return "{" + members + "\"Coins\": " + std::to_string(kCoinsInFile) + "}";
                      },
                      [] {
                        StoredSettings::ReloadForTests();
                        return StoredSettings::GetInt("Coins");
                      },
                      [](int coins) {
                        StoredSettings::SetInt("Coins", coins);
                        return StoredSettings::Save();
                      }};

// Where the player's bytes are after start-up.
enum class Kept {
  AsItWas,    // the file was readable and stays where it was
  AsBadCopy,  // moved to <file>.bad, and a fresh file took its place
  InPlace,    // no copy could be made: the file is left alone and nothing is saved over it
};

struct HostileFile {
  const char* name;
  // Puts the hostile file (and whatever lies around it) in place of `file`.
  std::function<void(const Store& store, const fs::path& file)> make;
  Kept kept;
  // What else must hold after start-up and a save.
  std::function<void(const fs::path& file)> alsoCheck = [](const fs::path&) {};
};

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path Beside(const fs::path& file, const std::string& suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

// What a file is, with a digest of its bytes when it is a regular file small enough to read.
std::string Fingerprint(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return "missing";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISDIR(info.st_mode)) return "directory";
  if (!S_ISREG(info.st_mode)) return "special file";
  std::string out = "file of " + std::to_string(info.st_size) + " bytes";
  if (info.st_size <= (16 << 20))
    out += ", digest " + std::to_string(std::hash<std::string>{}(Read(file)));
  return out;
}

// The id of a process that has ended, so no writer owns a temporary file carrying it.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

fs::path TempFile(const fs::path& file, pid_t pid, int n) {
  return Beside(file, ".tmp." + std::to_string(pid) + "." + std::to_string(n));
}

const std::string kDamaged = "{\"Coins\": 12, \"Lev";

const std::vector<HostileFile> kHostileFiles = {
    {"NestedDeeplyBeforeAnotherKey",
     [](const Store&, const fs::path& file) {
       Write(file, "{\"Coins\": " + std::string(100000, '[') + std::string(100000, ']') +
                       ", \"Level\": 1}");
     },
     Kept::AsBadCopy},
    {"ManyKeys",
     [](const Store& store, const fs::path& file) {
       std::string members;
       // Half of them hold what no store keeps.
       for (int i = 0; i < 50000; ++i) {
         members += "\"k" + std::to_string(i) + (i % 2 == 0 ? "\": 1, " : "\": null, ");
       }
       Write(file, store.validText(members));
     },
     Kept::AsItWas},
    {"Fifo", [](const Store&, const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
     Kept::AsBadCopy},
    {"HugeSparseFile",
     [](const Store&, const fs::path& file) {
       const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(::ftruncate(fd, off_t{2} << 40), 0) << "2 TB";
       ::close(fd);
     },
     Kept::AsBadCopy},
    {"OverAMegabyte",
     [](const Store& store, const fs::path& file) {
       Write(file, store.validText("\"Notes\": \"" + std::string(1200000, 'a') + "\", "));
     },
     Kept::AsBadCopy},
    {"LongUnterminatedText",
     [](const Store&, const fs::path& file) {
       Write(file, "{\"Coins\": \"" + std::string(900000, 'x'));
     },
     Kept::AsBadCopy},
    {"DirectoryWhereTheBadCopyGoes",
     [](const Store&, const fs::path& file) {
       Write(file, kDamaged);
       Write(Beside(file, ".bad") / "notes.txt", "someone's notes");
     },
     Kept::AsBadCopy,
     [](const fs::path& file) {
       EXPECT_EQ(Read(Beside(file, ".bad.1") / "notes.txt"), "someone's notes");
     }},
    {"EveryBadCopyPlaceTakenByAFullDirectory",
     [](const Store&, const fs::path& file) {
       Write(file, kDamaged);
       for (const char* slot : {".bad", ".bad.1", ".bad.2", ".bad.3", ".bad.4"}) {
         Write(Beside(file, slot) / "notes.txt", slot);
       }
     },
     Kept::InPlace,
     [](const fs::path& file) {
       for (const char* slot : {".bad", ".bad.1", ".bad.2", ".bad.3", ".bad.4"}) {
         EXPECT_EQ(Read(Beside(file, slot) / "notes.txt"), slot);
       }
     }},
    {"SecondBadFileInARow",
     [](const Store& store, const fs::path& file) {
       Write(file, "first damaged file");
       store.start();
       Write(file, "second damaged file");
     },
     Kept::AsBadCopy,
     [](const fs::path& file) { EXPECT_EQ(Read(Beside(file, ".bad.1")), "first damaged file"); }},
    {"StaleTemporaryFiles",
     [](const Store& store, const fs::path& file) {
       Write(file, store.validText(""));
       Write(TempFile(file, EndedProcessId(), 3), "half a save");
       Write(TempFile(file, ::getpid(), 9), "left by an earlier run with this process id");
       Write(TempFile(file, ::getppid(), 2), "a running writer's");
       Write(Beside(file, ".tmp.notes"), "not one of ours");
     },
     Kept::AsItWas,
     [](const fs::path& file) {
       std::vector<std::string> temporary;
       for (const auto& entry : fs::directory_iterator(file.parent_path())) {
         const std::string name = entry.path().filename().string();
         if (name.find(".tmp.") != std::string::npos) temporary.push_back(name);
       }
       std::sort(temporary.begin(), temporary.end());
       const std::string base = file.filename().string();
       EXPECT_EQ(temporary,
                 (std::vector<std::string>{base + ".tmp." + std::to_string(::getppid()) + ".2",
                                           base + ".tmp.notes"}));
     }},
};

struct Case {
  const Store* store;
  const HostileFile* file;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.store->name << "/" << c.file->name; }

class HostileFileTest : public testing::EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  HostileFileTest() { GameManager::ResetForTests(); }
  ~HostileFileTest() override {
    GameManager::ResetForTests();
    StoredSettings::ReloadForTests();
  }
};

TEST_P(HostileFileTest, StartUpFinishesKeepsTheBytesAndLeavesAFileTheNextStartReads) {
  const Store& store = *GetParam().store;
  const HostileFile& hostile = *GetParam().file;
  const fs::path file = DataDir() / store.fileName;
  hostile.make(store, file);
  if (::testing::Test::HasFatalFailure()) return;
  const std::string bytes = Fingerprint(file);
  log.Clear();

  const int coinsRead = store.start();

  EXPECT_EQ(coinsRead, hostile.kept == Kept::AsItWas ? kCoinsInFile : 0);
  const fs::path keptAt = hostile.kept == Kept::AsBadCopy ? Beside(file, ".bad") : file;
  EXPECT_EQ(Fingerprint(keptAt), bytes) << "the player's bytes at " << keptAt;
  EXPECT_LE(log.Lines().size(), kMostLogLinesOfAStart);
  for (const std::string& line : log.Lines()) {
    EXPECT_LE(line.size(), kLongestLogLine) << line.substr(0, 200);
  }

  const bool saved = store.save(kCoinsEarnedAfterStart);
  if (hostile.kept == Kept::InPlace) {
    EXPECT_FALSE(saved);
    EXPECT_EQ(Fingerprint(file), bytes) << "nothing is saved over a file that has no copy";
    EXPECT_TRUE(log.Contains("in memory")) << "the log says progress is only kept in memory";
  } else {
    EXPECT_TRUE(saved);
    EXPECT_EQ(store.start(), kCoinsEarnedAfterStart) << "the next start reads what was saved";
  }
  hostile.alsoCheck(file);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Store* store : {&kSave, &kSettings}) {
    for (const HostileFile& file : kHostileFiles) cases.push_back({store, &file});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.store->name) + "_" + info.param.file->name;
                         });

}  // namespace
}  // namespace iron
