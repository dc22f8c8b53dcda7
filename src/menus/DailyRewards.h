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
#include "platform/render/Sprite.h"
#include "platform/services/Clock.h"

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
    Ref<GameObject> rewardUiObject;  // with "Text Day", "Image Reward" and "Text Reward"
  };

  static constexpr float kCountdownMinutes = 1440;
  static constexpr const char* kClaimText = "CLAIM YOUR REWARD!";
  static constexpr const char* kCountdownPattern = "COME BACK IN {0} FOR YOUR NEXT REWARD";

  DailyRewards();

  bool isDebug = false;
  bool initOnEnable = true;
  std::vector<Orv_RewardItem> rewards;
  Color claimedColor{0.55f, 0.55f, 0.55f, 1};
  Color unclaimedAvailableColor{1, 0.85f, 0.3f, 1};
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

  // Claim times are written in one form every culture reads the same way.
  static std::string ClaimTimeText(const DateTime& time);

 private:
  void InitializeGame();
  void LocalLoadDailyRewardsData();
  void LocalSaveDailyRewardsData();
  void CheckForAvailebleReward();
  void UpdateUi();
  void ShowRewardCollectPanel();
  void UpdateDailyRewardsCards();
  // The saved record, made afresh first when it is missing or empty (a new game or a reset).
  DailyRewardsSaveableData* SavedRecord();
  void StartNewCycle(DailyRewardsSaveableData& saved);
  void PayReward(const Orv_RewardItem& reward);
  void TintCard(const Orv_RewardItem& reward, Color tint);
  DateTime Now() const;

  int currentRewardDay = 0;
  bool isRewardAvailable = false;
  DateTime debugNowTime;
};

}  // namespace iron
