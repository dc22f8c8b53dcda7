/*
 * Searches object trees by name, runs real-time countdowns and applies unlocks to the save record.
 * A countdown reads the clock once to work out the seconds left; a coroutine on the caller's
 * script then counts them down and updates the text. The unlock functions share Progress to reach
 * the record and change nothing when it is null.
 */
#include "core/Helper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/services/Debug.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

// The current record, or null (logged) when no screen has started the session yet.
SaveData* Progress(const char* caller) {
  if (!SaveData::Instance) {
    Debug::LogError(std::string("Helper.") + caller + ": progress has not been loaded yet");
  }
  return SaveData::Instance.get();
}

// A bound far beyond any countdown the game runs, so that the arithmetic below stays exact.
constexpr double kLongestCountdownMinutes = 1e9;

// Subtracts before showing, so 3.5 seconds left shows 2, 1 and 0 with a one-second wait after
// each, then calls the callback. Zero or less calls it without a wait and leaves the text
// untouched. The parameters are taken by value because the coroutine's frame must keep them alive
// across the waits.
Coroutine RealtimeCountdown(double remainingSeconds, std::string pattern, Ref<Text> countdownUi,
                            std::function<void()> onCountdownEnd) {
  while (std::trunc(remainingSeconds) > 0) {
    remainingSeconds -= 1;
    // A missing text skips only the display; the count and the final callback still go ahead.
    if (Text* text = countdownUi.get()) {
      text->text = Helper::CountdownText(pattern, static_cast<std::int64_t>(remainingSeconds));
    }
    co_await WaitForSecondsRealtime{1};
  }
  if (onCountdownEnd) onCountdownEnd();
}

// Drops the fraction, so 2.9 minutes count as 2. The finite test has to come first, because NaN
// would pass through the clamp and reach the integer conversion of the seconds.
double WholeMinutes(float minutes) {
  if (!std::isfinite(minutes)) {
    Debug::LogWarning("Helper.StartRealtimeCountdown: the duration " + std::to_string(minutes) +
                      " is not a number of minutes; the countdown ends at once");
    return 0;
  }
  return std::clamp(std::trunc(static_cast<double>(minutes)), -kLongestCountdownMinutes,
                    kLongestCountdownMinutes);
}

}  // namespace

std::string Helper::CountdownText(std::string_view pattern, std::int64_t wholeSeconds) {
  // Whole days are dropped: 90061 seconds, a day plus 1:1:1, gives "1:1:1".
  const std::string left = std::to_string(wholeSeconds / 3600 % 24) + ":" +
                           std::to_string(wholeSeconds / 60 % 60) + ":" +
                           std::to_string(wholeSeconds % 60);
  std::string out(pattern);
  static constexpr std::string_view kSlot = "{0}";
  // Resuming after the inserted text replaces repeated slots as well; a pattern without a slot
  // comes back unchanged.
  for (std::size_t at = out.find(kSlot); at != std::string::npos;
       at = out.find(kSlot, at + left.size())) {
    out.replace(at, kSlot.size(), left);
  }
  return out;
}

CoroutineHandle Helper::StartRealtimeCountdown(Script& instance, const DateTime& countdownStartTime,
                                               float totalCountdownDurationInMinutes,
                                               std::string stringToConcat, Ref<Text> countdownUi,
                                               std::function<void()> onCountdownEnd) {
  // A 10-minute countdown begun 4 minutes ago leaves 600 - 240 = 360 seconds. A start further back
  // than the duration gives a negative number, which ends the countdown at once, and a start in
  // the future lengthens it.
  const double remaining = WholeMinutes(totalCountdownDurationInMinutes) * 60.0 -
                           Clock::Now().SecondsSince(countdownStartTime);
  Debug::Log(std::to_string(static_cast<std::int64_t>(remaining)) + " total seconds...");
  // Only a warning, since the callback at the end is still wanted when there is nowhere to show
  // the time.
  if (!countdownUi) {
    Debug::LogWarning("Helper.StartRealtimeCountdown on '" + instance.gameObject()->name +
                      "': no text is set to show the countdown in");
  }
  return instance.StartCoroutine(RealtimeCountdown(
      remaining, std::move(stringToConcat), std::move(countdownUi), std::move(onCountdownEnd)));
}

CoroutineHandle Helper::StartRealtimeCountdown(Script& instance,
                                               std::string_view countdownStartTime,
                                               float totalCountdownDurationInMinutes,
                                               std::string stringToConcat, Ref<Text> countdownUi,
                                               std::function<void()> onCountdownEnd) {
  // The time text is parsed here, before the coroutine exists, so the caller's string need not
  // outlive this call.
  return StartRealtimeCountdown(instance, DailyRewardsSaveableData::ParseTime(countdownStartTime),
                                totalCountdownDurationInMinutes, std::move(stringToConcat),
                                std::move(countdownUi), std::move(onCountdownEnd));
}

// Tests an object before its children and finishes one child's whole subtree before the next
// sibling, so a deep match under an early child wins over a shallow one under a later child.
GameObject* Helper::FindChild(const GameObject* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  if (parent->name == name) return const_cast<GameObject*>(parent);
  for (Transform* child : parent->transform()->Children()) {
    if (GameObject* found = FindChild(child->gameObject(), name)) return found;
  }
  return nullptr;
}

void Helper::UnlockCurrentPlayer(int index) {
  SaveData* progress = Progress("UnlockCurrentPlayer");
  if (progress == nullptr) return;
  // With 3 saved characters, 0 to 2 pass. Negative values must be stopped here, because the cast
  // to an unsigned index would turn them into huge ones.
  if (index < 0 || index >= static_cast<int>(progress->players.size())) {
    Debug::LogWarning("Helper.UnlockCurrentPlayer: there is no saved character " +
                      std::to_string(index) + " (" + std::to_string(progress->players.size()) +
                      " saved)");
    return;
  }
  progress->players[static_cast<std::size_t>(index)].Locked = false;
  SaveLoad::SaveProgress();
}

void Helper::Remove_Ads() {
  SaveData* progress = Progress("Remove_Ads");
  if (progress == nullptr) return;
  progress->RemoveAds = true;
  SaveLoad::SaveProgress();
}

void Helper::UnlockEverything() {
  SaveData* progress = Progress("UnlockEverything");
  if (progress == nullptr) return;
  // Unlocking everything never takes away levels a player has already opened beyond the count.
  progress->Level = std::max(progress->Level, GameManager::totalLevelsCount);
  for (PlayerSaveableAttributes& player : progress->players) player.Locked = false;
  progress->RemoveAds = true;
  // Saved once, after the level, character and ad changes are all in the record.
  SaveLoad::SaveProgress();
}

}  // namespace iron
