/*
 * Passes ad requests made by name or from code on to the live QuorvelSDK wrapper, and keeps no
 * state of its own. The wrapper is looked up at each call, so this script works with whichever one
 * is current and needs no reference set in the scene.
 */
#include "ads/AdsCallingSample.h"

#include "ads/QuorvelSDK.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Ad calls go to the live wrapper; without one (a scene without ads) they are dropped.
template <class F>
void WithAds(F&& call) {
  if (QuorvelSDK* sdk = QuorvelSDK::Instance.get()) call(*sdk);
}

}  // namespace

const MethodTable& AdsCallingSample::Methods() const {
  // Built on the first call and shared by all instances; the link to Script's table keeps the
  // inherited methods reachable.
  static const MethodTable table{
      {Method<&AdsCallingSample::ShowBanner>("ShowBanner"),
       Method<&AdsCallingSample::HideBanner>("HideBanner"),
       Method<&AdsCallingSample::ShowInterstitial>("ShowInterstitial"),
       Method<&AdsCallingSample::ShowRewardedAd>("ShowRewardedAd"),
       Method<&AdsCallingSample::ShowMRec>("ShowMRec"),
       Method<&AdsCallingSample::HideMRec>("HideMRec"),
       Method<&AdsCallingSample::ShowRewardedInterstitialAd>("ShowRewardedInterstitialAd"),
       Method<&AdsCallingSample::RewardedAdReward>("RewardedAdReward")},
      &Script::Methods()};
  return table;
}

// Runs at each enable, so a panel that is reopened asks again.
void AdsCallingSample::OnEnable() { ShowMRec(); }

void AdsCallingSample::ShowBanner() { WithAds([](QuorvelSDK& s) { s.ShowBannerAd(); }); }
void AdsCallingSample::HideBanner() { WithAds([](QuorvelSDK& s) { s.HideBannerAd(); }); }
void AdsCallingSample::ShowInterstitial() { WithAds([](QuorvelSDK& s) { s.ShowInterstitial(); }); }
void AdsCallingSample::ShowRewardedAd() { WithAds([](QuorvelSDK& s) { s.ShowRewardedAd(); }); }
void AdsCallingSample::ShowMRec() { WithAds([](QuorvelSDK& s) { s.ShowMRecAd(); }); }
void AdsCallingSample::HideMRec() { WithAds([](QuorvelSDK& s) { s.HideMRecAd(); }); }
void AdsCallingSample::ShowRewardedInterstitialAd() {
  WithAds([](QuorvelSDK& s) { s.ShowRewardedInterstitialAd(); });
}
// Only logs; no reward is granted here.
void AdsCallingSample::RewardedAdReward() { Debug::Log("Rewarded ad reward callback"); }

}  // namespace iron
