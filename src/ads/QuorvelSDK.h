// The one way the game reaches advertising: passes the player's consent and the account key
// to the ad network, starts it, and once it is ready keeps interstitials, rewarded videos and
// rewarded interstitials loaded (with a growing back-off after failed loads) and a banner and
// a medium rectangle on call. Other components reach it through Instance.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Script.h"
#include "platform/packages/AdMediation.h"

namespace iron {

class QuorvelSDK : public Script {
 public:
  QuorvelSDK();

  std::string SdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string RewardedInterstitialAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  static Ref<QuorvelSDK> Instance;
  bool isBannerShowing = false;
  bool isMRecShowing = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int rewardedInterstitialRetryAttempt = 0;
  Event<> OnRewardedAdReward;

  void Awake() override;
  const MethodTable& Methods() const override;

  void InitializeAds();
  void ShowInterstitial();
  void ShowRewardedAd();
  void ShowRewardedInterstitialAd();
  void ShowBannerAd();
  void HideBannerAd();
  void ShowMRecAd();
  void HideMRecAd();
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadRewardedInterstitialAd();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeRewardedInterstitialAds();
  void InitializeBannerAds();
  void InitializeMRecAds();

  // The seconds of game time before the next load after `failures` failed loads in a row.
  static float RetryDelay(int failures);

 private:
  // One full-screen format's names, lines and state, so the three share one piece of code.
  struct FullScreenFormat {
    AdFormat format;
    std::string QuorvelSDK::*unit;
    int QuorvelSDK::*attempts;
    Name loadMethod;
    const char* loadingLine;
    const char* showingLine;
    const char* notReadyLine;
    const char* prefix;  // "Interstitial", "Rewarded ad", "Rewarded interstitial ad"
  };
  static const FullScreenFormat& Format(AdFormat format);

  void Load(const FullScreenFormat& f);
  void Show(const FullScreenFormat& f);
  void SubscribeFullScreen(const FullScreenFormat& f);
  void SubscribeAdView(AdFormat format, const char* prefix);
  void OnSdkReady();
};

}  // namespace iron
