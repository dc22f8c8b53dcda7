/*
 * Builds a save record from plain values and supplies the daily rewards' time fallback: text that
 * can't be parsed is logged and becomes 1 January of year 1, so a damaged claim time never stops
 * the caller.
 */
#include "core/SaveData.h"

#include <utility>

#include "platform/services/DateTimeText.h"
#include "platform/services/Debug.h"
#include "platform/services/LogExcerpt.h"

namespace iron {

// The parameter order is not the field order: collectAbleCash, third here, fills TargetInLevel,
// the second field.
SaveData::SaveData(bool ads, int levels, float collectAbleCash, int coins, int germs,
                   std::vector<PlayerSaveableAttributes> players,
                   std::optional<DailyRewardsSaveableData> dailyRewardsData)
    : RemoveAds(ads),
      TargetInLevel(collectAbleCash),
      Level(levels),
      Coins(coins),
      Germs(germs),
      players(std::move(players)),
      dailyRewardsData(std::move(dailyRewardsData)) {}

// Dereferenced without a check, which relies on 1/1/1 being a valid date.
DateTime DailyRewardsSaveableData::EarliestTime() { return *DateTime::FromFields(1, 1, 1); }

std::string DailyRewardsSaveableData::EarliestTimeText() {
  return DateTimeText::Format(EarliestTime());
}

DateTime DailyRewardsSaveableData::ParseTime(std::string_view text) {
  if (std::optional<DateTime> parsed = DateTimeText::Parse(text)) return *parsed;
  Debug::LogWarning("Daily rewards: the claim time '" + LogExcerpt(text) +
                    "' is not a date and time; counting it as the earliest one");
  return EarliestTime();
}

}  // namespace iron
