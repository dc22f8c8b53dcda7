// A short run of the fuzz harnesses' checks: damaged versions of a full save and of a settings
// file (cut short, with a byte replaced, with nesting or junk spliced in), each through the real
// start-up of its store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/StoredFileChecks.h"

namespace iron {
namespace {

std::string FullSaveText() {
  SaveData record;
  record.Level = 12;
  record.Coins = 4321;
  record.TargetInLevel = 3.7f;
  for (int i = 0; i < 3; ++i)
    record.players.push_back({"Robot " + std::to_string(i), {true, false}, i, i > 0});
  DailyRewardsSaveableData rewards;
  rewards.rewards.push_back({"Day 1", true});
  rewards.rewards.push_back({"Day 2", false});
  rewards.lastRewardClaimTime = "3/14/2026 9:26:53 PM";
  record.dailyRewardsData = rewards;
  return SaveLoad::Serialize(record, SaveLoad::HashGenerator(SaveLoad::Serialize(record, "")));
}

const std::string kSettingsText =
    "{\n  \"Coins\": 120,\n  \"Name\": \"Robo\",\n  \"Volume\": 0.5,\n  \"HSA\": 1\n}\n";

// Cut at many points, one byte replaced by characters that matter to a JSON parser, and
// pieces spliced in that go deep or run long.
std::vector<std::string> DamagedVersions(const std::string& text) {
  std::vector<std::string> out = {text};
  for (std::size_t at = 0; at < text.size(); at += 7) out.push_back(text.substr(0, at));
  for (std::size_t at = 0; at < text.size(); at += 11) {
    for (char c : {'[', '{', '"', '\\', ',', '9', '\0', '\xff'}) {
      std::string changed = text;
      changed[at] = c;
      out.push_back(std::move(changed));
    }
  }
  const std::string splices[] = {std::string(200, '['),
                                 std::string(70, '[') + std::string(70, ']'),
                                 "\"" + std::string(5000, 'x') + "\": 1, ",
                                 "1e999999, ",
                                 "\"\\ud800\", ",
                                 "-0, 18446744073709551616, "};
  for (const std::string& splice : splices) {
    for (std::size_t at : {std::size_t{1}, text.size() / 2}) {
      out.push_back(std::string(text).insert(at, splice));
    }
  }
  return out;
}

TEST(StoredFileChecks, DamagedSavesAreReadOrKeptAsideAndTheNextStartReadsWhatIsLeft) {
  for (const std::string& bytes : DamagedVersions(FullSaveText())) fuzzing::CheckSaveFile(bytes);
}

TEST(StoredFileChecks, DamagedSettingsAreReadOrKeptAsideAndSavingGoesOn) {
  for (const std::string& bytes : DamagedVersions(kSettingsText)) fuzzing::CheckSettingsFile(bytes);
}

}  // namespace
}  // namespace iron
