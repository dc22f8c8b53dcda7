// A panel-level ad caller: asks for the medium rectangle whenever its panel appears, and
// offers each ad operation for the scene to bind to buttons and events.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class AdsCallingSample : public Script {
 public:
  void OnEnable() override;
  const MethodTable& Methods() const override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedAd();
  void ShowMRec();
  void HideMRec();
  void ShowRewardedInterstitialAd();
  // Shaped to listen to the wrapper's rewarded-video event.
  void RewardedAdReward();
};

}  // namespace iron
