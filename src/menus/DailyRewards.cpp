/*
 * Turns the time since the last claim into a state for the card panel, and pays out the open day.
 * Awake lines up the saved record with the cards; InitDailyRewards then works out currentRewardDay
 * and isRewardAvailable and draws from them. ClaimReward pays, marks and stamps the day, saves,
 * and runs the same pass again. Claimed flags are held twice, in rewards and in the save, and the
 * save is the copy that decides which day is open.
 */
#include "menus/DailyRewards.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/Progress.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "menus/MenuFlow.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

// Coins and gems are paid in whole units, cut toward zero; what can't be a count pays nothing.
int WholeAmount(float amount) {
  if (!std::isfinite(amount)) {
    Debug::LogWarning("DailyRewards: the reward amount is not a number; nothing is paid");
    return 0;
  }
  // 2.9 becomes 2 and -2.9 becomes -2.
  const double whole = std::trunc(static_cast<double>(amount));
  // Clamped while still a double, since casting a value outside int's range is undefined.
  if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

std::string RewardText(const DailyRewards::Orv_RewardItem& reward) {
  using Type = DailyRewards::RewardType;
  switch (reward.rewardType) {
    case Type::COINS:
    case Type::GERMS: return MenuFlow::FloatText(reward.rewardAmount) + " " + reward.rewardName;
    case Type::PLAYER: return reward.rewardName;
    case Type::ALL_PLAYERS: return "ALL PLAYERS";
    case Type::REMOVE_ADS: return "REMOVE ADS";
    case Type::UNLOCK_EVERYTHING: return "UNLOCK EVERYTHING";
  }
  return reward.rewardName;
}

std::string CollectText(const DailyRewards::Orv_RewardItem& reward) {
  using Type = DailyRewards::RewardType;
  switch (reward.rewardType) {
    case Type::PLAYER: return "You've Unlocked " + reward.rewardName;
    case Type::COINS:
    case Type::GERMS:
      return "You've Got " + MenuFlow::FloatText(reward.rewardAmount) + " " + reward.rewardName;
    case Type::ALL_PLAYERS: return "You've Unlocked ALL PLAYERS";
    case Type::REMOVE_ADS: return "You've Got No More Ads";
    case Type::UNLOCK_EVERYTHING: return "You've Unlocked EVERYTHING";
  }
  return reward.rewardName;
}

// A missing child, or one without a Text, is passed over; that is what lets a card do without its
// "Text State".
void SetChildText(GameObject* parent, std::string_view name, std::string value) {
  GameObject* child = Helper::FindChild(parent, name);
  if (Text* text = child != nullptr ? child->GetComponent<Text>() : nullptr)
    text->text = std::move(value);
}

void SetChildSprite(GameObject* parent, std::string_view name,
                    const std::shared_ptr<const Sprite>& sprite) {
  GameObject* child = Helper::FindChild(parent, name);
  if (Image* image = child != nullptr ? child->GetComponent<Image>() : nullptr)
    image->sprite = sprite;
}

}  // namespace

// The debug clock starts at the real time, then stands still until AdvanceOneDay moves it.
DailyRewards::DailyRewards() : debugNowTime(Clock::Now()) {}

const MethodTable& DailyRewards::Methods() const {
  static const MethodTable table{{Method<&DailyRewards::ClaimReward>("ClaimReward"),
                                  Method<&DailyRewards::InitDailyRewards>("InitDailyRewards"),
                                  Method<&DailyRewards::ShowDailyRewardsPanel>("ShowDailyRewardsPanel"),
                                  Method<&DailyRewards::AdvanceOneDay>("AdvanceOneDay")},
                                 &Script::Methods()};
  return table;
}

std::string DailyRewards::ClaimTimeText(const DateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return text;
}

DateTime DailyRewards::Now() const { return isDebug ? debugNowTime : Clock::Now(); }

void DailyRewards::InitializeGame() { MenuFlow::StartSession(); }

void DailyRewards::Awake() {
  InitializeGame();
  const SaveData* progress = SaveData::Instance.get();
  if (progress != nullptr && progress->dailyRewardsData && !progress->dailyRewardsData->rewards.empty()) {
    LocalLoadDailyRewardsData();
  } else {
    LocalSaveDailyRewardsData();
  }
}

void DailyRewards::OnEnable() {
  if (initOnEnable) InitDailyRewards();
}

// Builds the record from the cards' own claimed flags, so a caller that wants a clean start must
// clear them first, as SavedRecord does.
void DailyRewards::LocalSaveDailyRewardsData() {
  if (!SaveData::Instance) return;
  DailyRewardsSaveableData saved;
  for (const Orv_RewardItem& reward : rewards) saved.rewards.push_back({reward.day, reward.claimed});
  // The earliest time stands for "never claimed", so a new record does not begin with a day's
  // wait.
  saved.lastRewardClaimTime = ClaimTimeText(DailyRewardsSaveableData::EarliestTime());
  SaveData::Instance->dailyRewardsData = std::move(saved);
  SaveLoad::SaveProgress();
}

// Needs SaveData and a record in place, which Awake checks. Days are matched by position, not by
// their day text.
void DailyRewards::LocalLoadDailyRewardsData() {
  DailyRewardsSaveableData& saved = *SaveData::Instance->dailyRewardsData;
  for (std::size_t i = 0; i < saved.rewards.size() && i < rewards.size(); ++i)
    rewards[i].claimed = saved.rewards[i].isClaimed;
  // With 5 saved days and 7 cards, the days at index 5 and 6 are added below and saved. With as
  // many saved days as cards, or more, nothing is written.
  if (saved.rewards.size() >= rewards.size()) return;
  // Days added since the record was made join it unclaimed, so every card has its saved day.
  for (std::size_t i = saved.rewards.size(); i < rewards.size(); ++i)
    saved.rewards.push_back({rewards[i].day, false});
  SaveLoad::SaveProgress();
}

// Returns a pointer into the save itself, so callers change the record in place. Null means there
// is no SaveData.
DailyRewardsSaveableData* DailyRewards::SavedRecord() {
  SaveData* progress = SaveData::Instance.get();
  if (progress == nullptr) return nullptr;
  if (!progress->dailyRewardsData || progress->dailyRewardsData->rewards.empty()) {
    // Progress was reset while the panel was up: it starts over like a first run.
    for (Orv_RewardItem& reward : rewards) reward.claimed = false;
    LocalSaveDailyRewardsData();
  }
  return &*progress->dailyRewardsData;
}

void DailyRewards::InitDailyRewards() {
  // Sets the day and the flag that UpdateUi reads, so it must run first.
  CheckForAvailebleReward();
  UpdateUi();
}

void DailyRewards::ShowDailyRewardsPanel(bool forceShow) {
  // This opens the panel by itself when a reward is ready; forceShow opens it during the wait too.
  InitDailyRewards();
  if (forceShow) MenuFlow::SetActive(dailyRewardsPanel, true);
}

void DailyRewards::AdvanceOneDay() {
  // Affects what Now() returns only while isDebug is set.
  debugNowTime = debugNowTime.AddDays(1);
  InitDailyRewards();
}

void DailyRewards::TintCard(const Orv_RewardItem& reward, Color tint) {
  if (GameObject* card = reward.rewardUiObject.get()) {
    if (Image* image = card->GetComponent<Image>()) image->color = tint;
  }
}

// Reads currentRewardDay and isRewardAvailable, so both must be up to date. With three cards and
// the first just claimed, the marks are CLAIMED, NEXT and none.
void DailyRewards::MarkCards(const DailyRewardsSaveableData& saved) {
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const bool claimed = i < saved.rewards.size() && saved.rewards[i].isClaimed;
    const bool open = static_cast<int>(i) == currentRewardDay;
    Color tint = comingColor;
    const char* mark = "";
    // Tested first because currentRewardDay can still point at a claimed day once the whole run is
    // taken.
    if (claimed) {
      tint = claimedColor, mark = kClaimedMark;
    } else if (open && isRewardAvailable) {
      tint = unclaimedAvailableColor, mark = kTodayMark;
    } else if (open) {
      tint = nextColor, mark = kNextMark;
    }
    TintCard(rewards[i], tint);
    if (GameObject* card = rewards[i].rewardUiObject.get()) SetChildText(card, "Text State", mark);
  }
}

// Clears both copies of the flags but leaves lastRewardClaimTime alone, so the wait already served
// opens the first day at once.
void DailyRewards::StartNewCycle(DailyRewardsSaveableData& saved) {
  for (Orv_DailyRewardSaveableAttributes& day : saved.rewards) day.isClaimed = false;
  for (Orv_RewardItem& reward : rewards) reward.claimed = false;
  SaveLoad::SaveProgress();
}

void DailyRewards::CheckForAvailebleReward() {
  DailyRewardsSaveableData* saved = SavedRecord();
  if (saved == nullptr) return;
  const double elapsedDays =
      Now().TotalDaysSince(DailyRewardsSaveableData::ParseTime(saved->lastRewardClaimTime));
  // Only whole days count: 0.99 gives 0 and 1.9 gives 1. A clock set back behind the last claim
  // gives 0 or less, so nothing becomes claimable.
  const auto daysPassed = static_cast<std::int64_t>(std::trunc(elapsedDays));
  // The two lists can differ in length, so only days present in both can open.
  const std::size_t days = std::min(saved->rewards.size(), rewards.size());

  auto findOpenDay = [&]() -> bool {
    for (std::size_t i = 0; i < days; ++i) {
      // Takes the first unclaimed day however long the gap, so missed days are not skipped: 5 days
      // away still opens one card.
      if (saved->rewards[i].isClaimed) continue;
      currentRewardDay = static_cast<int>(i);
      return true;
    }
    return false;
  };
  bool open = findOpenDay();
  // After the last day the run of cards begins again, one day after the last claim.
  if (!open && days > 0 && daysPassed >= 1) {
    StartNewCycle(*saved);
    open = findOpenDay();
  }
  isRewardAvailable = open && daysPassed >= 1;
  MarkCards(*saved);
  Debug::Log("DAYS PASSED ==== " + std::to_string(daysPassed) +
             "  --- isRewardAvailable = " + (isRewardAvailable ? "True" : "False"));
}

void DailyRewards::UpdateUi() {
  if (isDebug) MenuFlow::SetActive(debugPanel, true);
  // Ends a countdown left from an earlier pass before timeDueText gets its new message.
  StopAllCoroutines();
  if (isRewardAvailable) {
    MenuFlow::SetActive(dailyRewardsPanel, true);
    MenuFlow::SetText(timeDueText, kClaimText);
    if (Button* claim = claimBtn.get()) claim->interactable = true;
  } else {
    if (Button* claim = claimBtn.get()) claim->interactable = false;
    const SaveData* progress = SaveData::Instance.get();
    if (progress != nullptr && progress->dailyRewardsData) {
      // The 1440 minutes are the same 24 hours that CheckForAvailebleReward waits for; change one
      // without the other and the countdown no longer ends when the claim opens.
      Helper::StartRealtimeCountdown(*this, progress->dailyRewardsData->lastRewardClaimTime,
                                     kCountdownMinutes, kCountdownPattern, timeDueText);
    }
  }
  UpdateDailyRewardsCards();
}

void DailyRewards::UpdateDailyRewardsCards() {
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    GameObject* card = rewards[i].rewardUiObject.get();
    if (card == nullptr) continue;
    // Numbered by position; the item's own day text is not used for the label.
    SetChildText(card, "Text Day", "DAY " + std::to_string(i + 1));
    SetChildSprite(card, "Image Reward", rewards[i].rewardImage);
    SetChildText(card, "Text Reward", RewardText(rewards[i]));
  }
}

void DailyRewards::PayReward(const Orv_RewardItem& reward) {
  SaveData& progress = *SaveData::Instance;
  switch (reward.rewardType) {
    case RewardType::COINS:
      Progress::AddCoins(WholeAmount(reward.rewardAmount), "DailyRewards");
      break;
    case RewardType::GERMS:
      Progress::AddGems(WholeAmount(reward.rewardAmount), "DailyRewards");
      break;
    case RewardType::PLAYER: Helper::UnlockCurrentPlayer(reward.playerIndexToUnlock); break;
    case RewardType::ALL_PLAYERS:
      for (std::size_t i = 0; i < progress.players.size(); ++i)
        Helper::UnlockCurrentPlayer(static_cast<int>(i));
      break;
    case RewardType::REMOVE_ADS: Helper::Remove_Ads(); break;
    case RewardType::UNLOCK_EVERYTHING: Helper::UnlockEverything(); break;
  }
}

void DailyRewards::ClaimReward() {
  DailyRewardsSaveableData* saved = SavedRecord();
  if (saved == nullptr) {
    Debug::LogWarning("DailyRewards.ClaimReward: progress has not been loaded");
    return;
  }
  const std::size_t day = static_cast<std::size_t>(currentRewardDay);
  // When the run is fully claimed or there are no cards, currentRewardDay names no day that can be
  // paid.
  if (currentRewardDay < 0 || day >= rewards.size() || day >= saved->rewards.size() ||
      saved->rewards[day].isClaimed) {
    Debug::LogWarning("DailyRewards.ClaimReward: there is no open day to claim");
    return;
  }
  Orv_RewardItem& reward = rewards[day];
  // The reward and the claimed day are one action, saved once however many unlocks it holds.
  Progress::Action claim;
  PayReward(reward);
  reward.claimed = true;
  saved->rewards[day].isClaimed = true;
  // The new stamp restarts the wait; without it the next pass would find a whole day passed and
  // offer another reward.
  saved->lastRewardClaimTime = ClaimTimeText(Clock::Now());
  SaveLoad::SaveProgress();
  lastClaimedDay = static_cast<int>(day);
  // The panel shows the day as taken and counts down to the next one at once.
  InitDailyRewards();
  // Uses the index kept from before, as InitDailyRewards has by now moved currentRewardDay to the
  // next open day.
  ShowRewardCollectPanel(day);
  // Raised last, so listeners find the save, the panel and LastClaimedDay() already updated.
  OnRewardClaim.Invoke();
}

void DailyRewards::ShowRewardCollectPanel(std::size_t day) {
  GameObject* panel = rewardCollectPanel.get();
  // Without a collect panel the claim still stands; just the message is left out.
  if (panel == nullptr) return;
  const Orv_RewardItem& reward = rewards[day];
  panel->SetActive(true);
  SetChildSprite(panel, "Image Reward", reward.rewardImage);
  SetChildText(panel, "Text Info", CollectText(reward));
}

}  // namespace iron
