// A simulated ad mediation network behind the interface of a mediation SDK: consent flags,
// start-up with a ready notification, loading with a fill rate and latency, named error codes,
// full-screen ads with a countdown and a close button, banners and medium rectangles, revenue
// events and a debugger panel. It runs in real time, as a network would, while game time may
// stand still. What a player sees of it (the cards) is drawn from the state it exposes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace iron {

class AdPresenter;

enum class AdErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  SdkNotInitialized,
  InvalidAdUnitId,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
};
// The network's own name for a code, as it appears in log lines ("NoFill").
const char* AdErrorCodeName(AdErrorCode code);

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };
const char* AdFormatName(AdFormat format);

enum class AdViewPosition { TopCenter, BottomCenter, TopRight, BottomRight, Centered };

struct AdReward {
  std::string label = "coins";
  int amount = 1;
};

struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

// The events of one format, raised with the ad unit identifier.
struct AdFormatEvents {
  Event<const std::string&> OnAdLoaded;
  Event<const std::string&, const AdErrorInfo&> OnAdLoadFailed;
  Event<const std::string&, const AdErrorInfo&> OnAdDisplayFailed;
  Event<const std::string&> OnAdDisplayed;
  Event<const std::string&> OnAdClicked;
  Event<const std::string&> OnAdHidden;
  Event<const std::string&, const AdReward&> OnAdReceivedReward;
  Event<const std::string&, double> OnAdRevenuePaid;
};

// How the simulated network behaves; tests set these exactly.
struct AdNetworkSettings {
  float initializationDelay = 0.5f;  // seconds until the ready notification
  float loadLatency = 1.0f;          // seconds from a load request to its answer
  float fillRate = 1.0f;             // chance that a load finds an ad
  float fullScreenDuration = 5.0f;   // the countdown before a full-screen ad may be closed
  double revenuePerImpression = 0.002;
  AdReward reward;
};

// A full-screen ad on screen, for the presenter to draw.
struct ShownFullScreenAd {
  AdFormat format;
  std::string adUnitId;
  float elapsed = 0;   // real seconds on screen
  float duration = 0;  // the countdown
  bool CanClose() const { return elapsed >= duration; }
  float SecondsLeft() const { return duration > elapsed ? duration - elapsed : 0.0f; }
};

// A banner or medium rectangle, for the presenter to draw.
struct AdView {
  AdFormat format;
  std::string adUnitId;
  AdViewPosition position;
  Color background = Color(0, 0, 0, 0);
  bool loaded = false;
  bool visible = false;
};

class AdMediation : public FrameSystem {
 public:
  AdMediation();
  // The network of the running engine.
  static AdMediation& Get();
  // Tells networks apart: a new engine starts a new network.
  std::uint64_t Id() const { return id_; }

  int Order() const override { return -100; }
  void FrameStart() override;

  // Configuration before start-up.
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  bool HasSdkKey() const { return !sdkKey_.empty(); }
  void SetHasUserConsent(bool consent) { consent_ = consent; }
  void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
  void SetIsAgeRestrictedUser(bool restricted) { ageRestricted_ = restricted; }
  bool HasUserConsent() const { return consent_; }
  bool IsDoNotSell() const { return doNotSell_; }
  bool IsAgeRestrictedUser() const { return ageRestricted_; }
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  Event<> OnSdkInitialized;

  AdFormatEvents& Events(AdFormat format);

  // Full-screen formats.
  void LoadAd(AdFormat format, const std::string& adUnitId);
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const;
  void ShowAd(AdFormat format, const std::string& adUnitId);
  const std::optional<ShownFullScreenAd>& FullScreenAd() const { return shown_; }
  // The close button of the card; does nothing while the countdown runs.
  bool CloseFullScreenAd();
  // A tap on whatever ad is on screen or on the named view.
  void ClickFullScreenAd();
  void ClickAdView(AdFormat format, const std::string& adUnitId);

  // Banners and medium rectangles.
  void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position);
  void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color);
  void ShowAdView(AdFormat format, const std::string& adUnitId);
  void HideAdView(AdFormat format, const std::string& adUnitId);
  const std::vector<AdView>& AdViews() const { return views_; }

  void ShowMediationDebugger() { debuggerShown_ = true; }
  void HideMediationDebugger() { debuggerShown_ = false; }
  bool IsMediationDebuggerShown() const { return debuggerShown_; }
  // What the debugger panel lists: the state of each unit, never the key.
  std::vector<std::string> DebuggerLines() const;

  AdNetworkSettings settings;
  // The answers of the next loads, in order, before the fill rate decides (tests script them).
  std::deque<std::optional<AdErrorCode>> scriptedLoadResults;

 private:
  struct Pending {
    double due;
    std::function<void()> action;
  };
  struct Unit {
    AdFormat format;
    std::string adUnitId;
    bool loading = false;
    bool ready = false;
  };

  Unit& UnitFor(AdFormat format, const std::string& adUnitId);
  const Unit* FindUnit(AdFormat format, const std::string& adUnitId) const;
  AdView* FindView(AdFormat format, const std::string& adUnitId);
  void After(double seconds, std::function<void()> action);
  std::optional<AdErrorCode> NextLoadResult();
  void FinishLoad(AdFormat format, std::string adUnitId);
  void AdvanceShownAd(float realDelta);
  bool HasAnythingToShow() const;

  std::uint64_t id_;
  std::string sdkKey_;
  bool consent_ = false;
  bool doNotSell_ = false;
  bool ageRestricted_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  bool debuggerShown_ = false;
  double now_ = 0;
  std::uint64_t fillDraws_ = 0x853c49e6748fea9bull;
  std::vector<Pending> pending_;
  std::vector<Unit> units_;
  std::vector<AdView> views_;
  std::optional<ShownFullScreenAd> shown_;
  // Ends with its scene; the next scene gets its own when there is something to show.
  Ref<AdPresenter> presenter_;
  AdFormatEvents events_[5];
};

}  // namespace iron
