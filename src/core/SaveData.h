// The player's progress: highest unlocked level, balances, character unlocks and colours, and
// the daily-reward days. The current record lives in SaveData::Instance for the whole process;
// SaveLoad keeps it in the save file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Clock.h"

namespace iron {

// One character of the character-selection screen, in that screen's order.
struct PlayerSaveableAttributes {
  std::string Name;
  std::vector<bool> colors;  // one per body colour, in the character's order; true = still locked
  int SelectedColor = 0;
  bool Locked = false;

  bool operator==(const PlayerSaveableAttributes&) const = default;
};

// One day card of the daily-rewards panel.
struct Orv_DailyRewardSaveableAttributes {
  std::string name;
  bool isClaimed = false;

  bool operator==(const Orv_DailyRewardSaveableAttributes&) const = default;
};

struct DailyRewardsSaveableData {
  std::vector<Orv_DailyRewardSaveableAttributes> rewards;
  // Local date-time text of the last claim, in the current culture's form. A new record holds
  // the earliest date-time, so the first reward is due at once.
  std::string lastRewardClaimTime = EarliestTimeText();

  // 1 January of year 1, 00:00:00.
  static DateTime EarliestTime();
  static std::string EarliestTimeText();
  // Text that does not parse is logged and counts as the earliest date-time.
  static DateTime ParseTime(std::string_view text);

  bool operator==(const DailyRewardsSaveableData&) const = default;
};

class SaveData {
 public:
  static constexpr float kDefaultTargetInLevel = 200.0f;

  SaveData() = default;
  // The record with the given values and an empty hash.
  SaveData(bool ads, int levels, float collectAbleCash, int coins, int germs,
           std::vector<PlayerSaveableAttributes> players,
           std::optional<DailyRewardsSaveableData> dailyRewardsData);

  // Persisted, in the order of the save file's keys.
  bool RemoveAds = false;
  float TargetInLevel = kDefaultTargetInLevel;
  int Level = 1;
  int Coins = 0;
  int Germs = 0;
  std::vector<PlayerSaveableAttributes> players;  // empty until character selection has run
  std::string hashOfSaveData;                     // kept by SaveLoad only
  std::optional<DailyRewardsSaveableData> dailyRewardsData;  // none until the panel has run

  bool operator==(const SaveData&) const = default;

  // The current record; empty until a screen starts the session (GameManager::StartSession).
  static inline std::unique_ptr<SaveData> Instance;
};

}  // namespace iron
