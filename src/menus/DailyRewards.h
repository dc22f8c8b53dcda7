// The daily-rewards panel: one reward a day from a fixed run of day cards (coins, gems, a
// character, no ads, everything unlocked), claimable once a whole day has passed since the
// last claim, with a real-time countdown until then. Claimed days live in the save.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Script.h"
#include "platform/math/Color.h"
#include "platform/services/Clock.h"
#include "platform/services/Sprite.h"

namespace iron {

class Button;
class Text;
struct DailyRewardsSaveableData;

class DailyRewards : public Script {
 public:
  enum class RewardType {
    COINS = 0,
    GERMS = 1,
    PLAYER = 2,
    ALL_PLAYERS = 3,
    REMOVE_ADS = 4,
    UNLOCK_EVERYTHING = 5
  };

  // One day card, in day order.
  struct Orv_RewardItem {
    std::string day;
    std::string rewardName;
    std::shared_ptr<const Sprite> rewardImage;
    RewardType rewardType = RewardType::COINS;
    float rewardAmount = 0;
    int playerIndexToUnlock = 0;
    bool claimed = false;
    Ref<GameObject> rewardUiObject;  // with "Text Day", "Image Reward", "Text Reward" (and "Text State")
  };

  static constexpr float kCountdownMinutes = 1440;
  static constexpr const char* kClaimText = "CLAIM YOUR REWARD!";
  static constexpr const char* kCountdownPattern = "COME BACK IN {0} FOR YOUR NEXT REWARD";

  DailyRewards();

  bool isDebug = false;
  bool initOnEnable = true;
  std::vector<Orv_RewardItem> rewards;
  // Each card shows where it stands: taken, today's (to claim), the next one (while today's
  // is taken) and the ones still to come.
  Color claimedColor{0.55f, 0.55f, 0.55f, 1};
  Color unclaimedAvailableColor{1, 0.85f, 0.3f, 1};
  Color nextColor{0.36f, 0.48f, 0.72f, 1};
  Color comingColor{0.3f, 0.36f, 0.5f, 1};
  static constexpr const char* kClaimedMark = "CLAIMED";
  static constexpr const char* kTodayMark = "TODAY";
  static constexpr const char* kNextMark = "NEXT";
  Ref<GameObject> debugPanel;
  Ref<GameObject> dailyRewardsPanel;
  Ref<GameObject> rewardCollectPanel;  // with "Image Reward" and "Text Info"
  Ref<Text> timeDueText;
  Ref<Button> claimBtn;
  Event<> OnRewardClaim;

  void Awake() override;
  void OnEnable() override;
  const MethodTable& Methods() const override;

  void ClaimReward();
  void InitDailyRewards();
  void ShowDailyRewardsPanel(bool forceShow);
  void AdvanceOneDay();

  int CurrentRewardDay() const { return currentRewardDay; }
  bool IsRewardAvailable() const { return isRewardAvailable; }
  // The day of the latest claim of this visit, -1 before one.
  int LastClaimedDay() const { return lastClaimedDay; }

  // Claim times are written in one form every culture reads the same way.
  static std::string ClaimTimeText(const DateTime& time);

 private:
  void InitializeGame();
  void LocalLoadDailyRewardsData();
  void LocalSaveDailyRewardsData();
  void CheckForAvailebleReward();
  void UpdateUi();
  void ShowRewardCollectPanel(std::size_t day);
  void UpdateDailyRewardsCards();
  // The saved record, made afresh first when it is missing or empty (a new game or a reset).
  DailyRewardsSaveableData* SavedRecord();
  void StartNewCycle(DailyRewardsSaveableData& saved);
  void PayReward(const Orv_RewardItem& reward);
  void TintCard(const Orv_RewardItem& reward, Color tint);
  // Tints and labels every card (its optional "Text State") from the saved days.
  void MarkCards(const DailyRewardsSaveableData& saved);
  DateTime Now() const;

  int currentRewardDay = 0;
  int lastClaimedDay = -1;
  bool isRewardAvailable = false;
  DateTime debugNowTime;
};

}  // namespace iron
