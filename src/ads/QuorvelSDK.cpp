/*
 * Runs the game's ads through AdMediation: start-up with the consent setting, loading, showing and
 * retrying. InitializeAds starts the network, whose ready event leads to OnSdkReady, which
 * subscribes handlers and requests the first ads. Full-screen formats share one Load, Show and set
 * of handlers, driven by a small description of each format, while banner and medium rectangle are
 * views that are created once and then shown or hidden. Handlers find the wrapper through the
 * static Instance when an event arrives, so they hold no pointer to a particular one.
 */
#include "ads/QuorvelSDK.h"

#include <algorithm>
#include <cmath>

#include "ads/AdSettings.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"

namespace iron {

Ref<QuorvelSDK> QuorvelSDK::Instance;

namespace {

// The network's events go to whichever wrapper is live, so a wrapper made by a later scene
// takes over the handlers the first one subscribed (they are subscribed once per network).
template <class F>
auto ToInstance(F member) {
  // Captures only the member pointer; Instance is read at each event, and the event is dropped
  // when there is no wrapper.
  return [member](auto&&... args) {
    if (QuorvelSDK* sdk = QuorvelSDK::Instance.get()) (sdk->*member)(args...);
  };
}

}  // namespace

// Copies the identifiers from the shared settings, so changing them on one wrapper does not affect
// the settings or another wrapper.
QuorvelSDK::QuorvelSDK() {
  const AdSettings& settings = AdSettings::Get();
  SdkKey = settings.sdkKey;
  InterstitialAdUnitId = settings.interstitialAdUnitId;
  RewardedAdUnitId = settings.rewardedAdUnitId;
  RewardedInterstitialAdUnitId = settings.rewardedInterstitialAdUnitId;
  BannerAdUnitId = settings.bannerAdUnitId;
  MRecAdUnitId = settings.mrecAdUnitId;
}

const MethodTable& QuorvelSDK::Methods() const {
  static const MethodTable table{
      {Method<&QuorvelSDK::InitializeAds>("InitializeAds"),
       Method<&QuorvelSDK::ShowInterstitial>("ShowInterstitial"),
       Method<&QuorvelSDK::ShowRewardedAd>("ShowRewardedAd"),
       Method<&QuorvelSDK::ShowRewardedInterstitialAd>("ShowRewardedInterstitialAd"),
       Method<&QuorvelSDK::ShowBannerAd>("ShowBannerAd"),
       Method<&QuorvelSDK::HideBannerAd>("HideBannerAd"),
       Method<&QuorvelSDK::ShowMRecAd>("ShowMRecAd"),
       Method<&QuorvelSDK::HideMRecAd>("HideMRecAd"),
       Method<&QuorvelSDK::LoadInterstitial>("LoadInterstitial"),
       Method<&QuorvelSDK::LoadRewardedAd>("LoadRewardedAd"),
       Method<&QuorvelSDK::LoadRewardedInterstitialAd>("LoadRewardedInterstitialAd")},
      &Script::Methods()};
  return table;
}

void QuorvelSDK::Awake() {
  // The first live wrapper keeps the role; a second one does not replace it.
  if (!Instance) Instance = this;
}

// Describes what differs between the full-screen formats: unit id, failure counter, load method
// name and log texts. The id and counter are member pointers, so one static description serves any
// wrapper. Formats other than the two named in the switch get the interstitial's.
const QuorvelSDK::FullScreenFormat& QuorvelSDK::Format(AdFormat format) {
  static const FullScreenFormat interstitial{AdFormat::Interstitial,
                                             &QuorvelSDK::InterstitialAdUnitId,
                                             &QuorvelSDK::interstitialRetryAttempt,
                                             "LoadInterstitial",
                                             "Loading Interstitial...",
                                             "Showing Interstitial...",
                                             "Ad not ready Interstitial...",
                                             "Interstitial"};
  static const FullScreenFormat rewarded{AdFormat::Rewarded,
                                         &QuorvelSDK::RewardedAdUnitId,
                                         &QuorvelSDK::rewardedRetryAttempt,
                                         "LoadRewardedAd",
                                         "Loading Rewarded Ad...",
                                         "Showing Rewarded Ad...",
                                         "Rewarded Ad not ready...",
                                         "Rewarded ad"};
  static const FullScreenFormat rewardedInterstitial{
      AdFormat::RewardedInterstitial,
      &QuorvelSDK::RewardedInterstitialAdUnitId,
      &QuorvelSDK::rewardedInterstitialRetryAttempt,
      "LoadRewardedInterstitialAd",
      "Loading Rewarded Interstitial...",
      "Showing Rewarded Interstitial...",
      "Ad not ready Rewarded Interstitial...",
      "Rewarded interstitial ad"};
  switch (format) {
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::RewardedInterstitial: return rewardedInterstitial;
    default: return interstitial;
  }
}

// Doubles the wait with each failure in a row and caps it at the sixth: 1 gives 2 seconds, 3 gives
// 8, 6 gives 64, and 7 still gives 64.
float QuorvelSDK::RetryDelay(int failures) {
  return std::pow(2.0f, static_cast<float>(std::min(6, failures)));
}

// ---- start-up ----

void QuorvelSDK::InitializeAds() {
  AdMediation& sdk = AdMediation::Get();
  // One set of handlers per network, however many times the game starts the ads.
  static std::uint64_t subscribedNetwork = 0;
  // The id is remembered in a static, so a second wrapper on the same network adds no second
  // handler, while a new network gets its own.
  if (subscribedNetwork != sdk.Id()) {
    subscribedNetwork = sdk.Id();
    sdk.OnSdkInitialized.AddListener(ToInstance(&QuorvelSDK::OnSdkReady));
  }
  // An absent setting counts as no consent. The two privacy flags are always opposites, and both
  // are set before the SDK starts.
  const bool consent = StoredSettings::GetInt("HSA", 0) != 0;
  sdk.SetSdkKey(SdkKey);
  sdk.SetHasUserConsent(consent);
  sdk.SetDoNotSell(!consent);
  sdk.InitializeSdk();
}

void QuorvelSDK::OnSdkReady() {
  Debug::Log("Ad network SDK initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
}

// ---- full-screen formats ----

void QuorvelSDK::SubscribeFullScreen(const FullScreenFormat& f) {
  // Adds the handlers that keep a format supplied: a failed load is retried after a delay, and an
  // ad that was closed or could not be shown is replaced at once. The lambdas copy the format and
  // prefix because they outlive this call.
  AdFormatEvents& events = AdMediation::Get().Events(f.format);
  const AdFormat format = f.format;
  const std::string prefix = f.prefix;
  auto self = [] { return QuorvelSDK::Instance.get(); };
  events.OnAdLoaded.AddListener([=](const std::string&) {
    Debug::Log(prefix + " loaded");
    // A success ends the run of failures, so the next one starts again at 2 seconds. The member
    // pointer is read from the description first and then applied to the wrapper.
    if (QuorvelSDK* sdk = self()) sdk->*Format(format).attempts = 0;
  });
  events.OnAdLoadFailed.AddListener([=](const std::string&, const AdErrorInfo& error) {
    Debug::Log(prefix + " failed to load with error code: " + AdErrorCodeName(error.code));
    QuorvelSDK* sdk = self();
    if (sdk == nullptr) return;
    const FullScreenFormat& ff = Format(format);
    int& attempts = sdk->*ff.attempts;
    // Counted before the delay is worked out, so the first failure waits 2 seconds and not 1.
    ++attempts;
    // The retry is scheduled by name, so the description's loadMethod has to match an entry in
    // Methods().
    sdk->Invoke(ff.loadMethod, RetryDelay(attempts));
  });
  events.OnAdDisplayFailed.AddListener([=](const std::string&, const AdErrorInfo& error) {
    Debug::Log(prefix + " failed to display with error code: " + AdErrorCodeName(error.code));
    if (QuorvelSDK* sdk = self()) sdk->Load(Format(format));
  });
  events.OnAdHidden.AddListener([=](const std::string&) {
    Debug::Log(prefix + " dismissed");
    // The next ad is requested as soon as this one closes, to have it ready for the next Show.
    if (QuorvelSDK* sdk = self()) sdk->Load(Format(format));
  });
  events.OnAdRevenuePaid.AddListener(
      [=](const std::string&, double) { Debug::Log(prefix + " revenue paid"); });
  // Interstitials have no displayed, clicked or reward handlers.
  if (format == AdFormat::Interstitial) return;
  events.OnAdDisplayed.AddListener([=](const std::string&) { Debug::Log(prefix + " displayed"); });
  events.OnAdClicked.AddListener([=](const std::string&) { Debug::Log(prefix + " clicked"); });
  events.OnAdReceivedReward.AddListener([=](const std::string&, const AdReward&) {
    // Only the rewarded format raises the event the game listens to; a rewarded interstitial's
    // reward is just logged.
    if (format == AdFormat::Rewarded) {
      if (QuorvelSDK* sdk = self()) sdk->OnRewardedAdReward.Invoke();
    }
    Debug::Log(prefix + " received reward");
  });
}

void QuorvelSDK::Load(const FullScreenFormat& f) {
  Debug::Log(f.loadingLine);
  // The unit id is read from this wrapper through the description's member pointer, at the time of
  // the call.
  AdMediation::Get().LoadAd(f.format, this->*f.unit);
}

void QuorvelSDK::Show(const FullScreenFormat& f) {
  AdMediation& sdk = AdMediation::Get();
  // An ad that isn't ready is skipped: nothing is queued and no load is started from here.
  if (!sdk.IsAdReady(f.format, this->*f.unit)) {
    Debug::Log(f.notReadyLine);
    return;
  }
  Debug::Log(f.showingLine);
  sdk.ShowAd(f.format, this->*f.unit);
}

void QuorvelSDK::InitializeInterstitialAds() {
  // Handlers are added before the first load, so its result is not missed.
  SubscribeFullScreen(Format(AdFormat::Interstitial));
  LoadInterstitial();
}

void QuorvelSDK::InitializeRewardedAds() {
  SubscribeFullScreen(Format(AdFormat::Rewarded));
  LoadRewardedAd();
}

void QuorvelSDK::InitializeRewardedInterstitialAds() {
  SubscribeFullScreen(Format(AdFormat::RewardedInterstitial));
  LoadRewardedInterstitialAd();
}

void QuorvelSDK::LoadInterstitial() { Load(Format(AdFormat::Interstitial)); }
void QuorvelSDK::LoadRewardedAd() { Load(Format(AdFormat::Rewarded)); }
void QuorvelSDK::LoadRewardedInterstitialAd() { Load(Format(AdFormat::RewardedInterstitial)); }
void QuorvelSDK::ShowInterstitial() { Show(Format(AdFormat::Interstitial)); }
void QuorvelSDK::ShowRewardedAd() { Show(Format(AdFormat::Rewarded)); }
void QuorvelSDK::ShowRewardedInterstitialAd() { Show(Format(AdFormat::RewardedInterstitial)); }

// ---- banner and medium rectangle ----

void QuorvelSDK::SubscribeAdView(AdFormat format, const char* prefixText) {
  // Ad views get logging only. Unlike the full-screen formats, a failed load schedules no retry
  // here.
  AdFormatEvents& events = AdMediation::Get().Events(format);
  const std::string prefix = prefixText;
  events.OnAdLoaded.AddListener([=](const std::string&) { Debug::Log(prefix + " loaded"); });
  events.OnAdLoadFailed.AddListener([=](const std::string&, const AdErrorInfo& error) {
    Debug::Log(prefix + " failed to load with error code: " + AdErrorCodeName(error.code));
  });
  events.OnAdClicked.AddListener([=](const std::string&) { Debug::Log(prefix + " clicked"); });
  events.OnAdRevenuePaid.AddListener(
      [=](const std::string&, double) { Debug::Log(prefix + " revenue paid"); });
}

void QuorvelSDK::InitializeBannerAds() {
  SubscribeAdView(AdFormat::Banner, "Banner ad");
  AdMediation& sdk = AdMediation::Get();
  // The view has to exist before its background can be set, here to opaque black.
  sdk.CreateAdView(AdFormat::Banner, BannerAdUnitId, AdViewPosition::TopCenter);
  sdk.SetAdViewBackgroundColor(AdFormat::Banner, BannerAdUnitId, Color(0, 0, 0, 1));
}

void QuorvelSDK::InitializeMRecAds() {
  SubscribeAdView(AdFormat::MRec, "MRec ad");
  AdMediation::Get().CreateAdView(AdFormat::MRec, MRecAdUnitId, AdViewPosition::BottomRight);
}

// Acts on the view made by InitializeBannerAds, found again by the same format and unit id.
void QuorvelSDK::ShowBannerAd() {
  AdMediation::Get().ShowAdView(AdFormat::Banner, BannerAdUnitId);
  Debug::Log("Show Banner...");
}

void QuorvelSDK::HideBannerAd() {
  AdMediation::Get().HideAdView(AdFormat::Banner, BannerAdUnitId);
  Debug::Log("Hide Banner...");
}

// Also what AdsCallingSample calls whenever its panel is enabled, so repeated calls are normal.
void QuorvelSDK::ShowMRecAd() {
  AdMediation::Get().ShowAdView(AdFormat::MRec, MRecAdUnitId);
  Debug::Log("Show MREC...");
}

void QuorvelSDK::HideMRecAd() {
  AdMediation::Get().HideAdView(AdFormat::MRec, MRecAdUnitId);
  Debug::Log("Hide MREC...");
}

}  // namespace iron
