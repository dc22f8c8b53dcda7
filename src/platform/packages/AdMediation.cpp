/*
 * Simulates an ad network on a real-time clock. Requests queue delayed actions, and FrameStart
 * runs those that have come due, which change the state of units and views and raise the events of
 * their format. A full-screen ad passes through LoadAd, FinishLoad, ShowAd and, after its
 * countdown, CloseFullScreenAd; a banner or rectangle loads the same way but is then shown and
 * hidden through its view. InitializeSdk has to have finished by the time a load is answered, or
 * that load fails.
 */
#include "platform/packages/AdMediation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/packages/AdPresenter.h"

namespace iron {

const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified: return "Unspecified";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    case AdErrorCode::SdkNotInitialized: return "SdkNotInitialized";
    case AdErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
    case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  return "Unspecified";
}

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "Rewarded Interstitial";
    case AdFormat::Banner: return "Banner";
    case AdFormat::MRec: return "MRec";
  }
  return "?";
}

AdMediation::AdMediation() {
  static std::uint64_t nextId = 1;
  id_ = nextId++;
}

AdMediation& AdMediation::Get() { return Engine::Current().GetSystem<AdMediation>(); }

// The enum value is the index, so events_ needs one slot for each AdFormat.
AdFormatEvents& AdMediation::Events(AdFormat format) {
  return events_[static_cast<int>(format)];
}

// Due times are on the now_ clock. A zero or negative delay still waits for FrameStart and never
// runs inside this call.
void AdMediation::After(double seconds, std::function<void()> action) {
  pending_.push_back({now_ + std::max(0.0, seconds), std::move(action)});
}

void AdMediation::FrameStart() {
  const float realDelta = Time::UnscaledDeltaTime();
  now_ += realDelta;
  // The shown ad ages before the due actions run, so an ad that one of them shows starts its
  // countdown from zero.
  AdvanceShownAd(realDelta);
  // Actions may queue further actions; those wait for a later frame.
  std::vector<Pending> due;
  // Waiting actions stay in front and due ones move to the back, both in queue order. Two that
  // come due in the same frame therefore run in the order they were queued, not by due time. The
  // tolerance lets a clock that rounding left a hair short still count as due.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [&](const Pending& p) { return p.due > now_ + 1e-9; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  // The due actions have already left pending_, since one that calls After would grow the vector
  // during the walk.
  for (auto& p : due) p.action();
  if (HasAnythingToShow() && !presenter_) presenter_ = AdPresenter::CreateInActiveScene();
}

// A visible view counts even before its ad has loaded.
bool AdMediation::HasAnythingToShow() const {
  if (shown_ || debuggerShown_) return true;
  return std::any_of(views_.begin(), views_.end(), [](const AdView& v) { return v.visible; });
}

// Calls during or after start-up are ignored, so OnSdkInitialized is raised once. The flags change
// first, so its listeners already see IsInitialized as true.
void AdMediation::InitializeSdk() {
  if (initialized_ || initializing_) return;
  initializing_ = true;
  After(settings.initializationDelay, [this] {
    initializing_ = false;
    initialized_ = true;
    OnSdkInitialized.Invoke();
  });
}

// Adds an idle unit on first use. The reference holds only until another unit is added, because
// units_ may reallocate.
AdMediation::Unit& AdMediation::UnitFor(AdFormat format, const std::string& adUnitId) {
  for (Unit& u : units_) {
    if (u.format == format && u.adUnitId == adUnitId) return u;
  }
  units_.push_back({format, adUnitId});
  return units_.back();
}

// Looks up without adding, so asking about an unknown unit leaves the list alone.
const AdMediation::Unit* AdMediation::FindUnit(AdFormat format, const std::string& adUnitId) const {
  for (const Unit& u : units_) {
    if (u.format == format && u.adUnitId == adUnitId) return &u;
  }
  return nullptr;
}

// An empty result means the load found an ad, and a scripted entry can be empty too. Loads refused
// for a missing start-up or an empty identifier never get here and use up no scripted answer.
std::optional<AdErrorCode> AdMediation::NextLoadResult() {
  if (!scriptedLoadResults.empty()) {
    std::optional<AdErrorCode> result = scriptedLoadResults.front();
    scriptedLoadResults.pop_front();
    return result;
  }
  if (settings.fillRate >= 1.0f) return std::nullopt;
  // The network's own draw, so ads never shift the game's random sequence.
  fillDraws_ = fillDraws_ * 6364136223846793005ull + 1442695040888963407ull;
  // The top 53 bits scaled by 2^-53 give a draw from 0 up to but not including 1. A draw of 0.5
  // fills at a rate of 0.6 but not at 0.5, and a rate of 0 never fills.
  const double draw = static_cast<double>(fillDraws_ >> 11) * 0x1.0p-53;
  if (draw < settings.fillRate) return std::nullopt;
  return AdErrorCode::NoFill;
}

// A unit that is loading or ready ignores further requests. Start-up is checked when the answer
// arrives, not here: with the default settings, a load requested right after InitializeSdk passes,
// as start-up takes 0.5 s and the answer 1 s.
void AdMediation::LoadAd(AdFormat format, const std::string& adUnitId) {
  Unit& unit = UnitFor(format, adUnitId);
  if (unit.loading || unit.ready) return;
  unit.loading = true;
  After(settings.loadLatency, [this, format, adUnitId] { FinishLoad(format, adUnitId); });
}

void AdMediation::FinishLoad(AdFormat format, std::string adUnitId) {
  Unit& unit = UnitFor(format, adUnitId);
  // Cleared before any event, so a failure listener can call LoadAd again at once; otherwise that
  // retry would be ignored.
  unit.loading = false;
  std::optional<AdErrorCode> failure;
  if (!initialized_) {
    failure = AdErrorCode::SdkNotInitialized;
  } else if (adUnitId.empty()) {
    failure = AdErrorCode::InvalidAdUnitId;
  } else {
    failure = NextLoadResult();
  }
  if (failure) {
    Events(format).OnAdLoadFailed.Invoke(adUnitId, AdErrorInfo{*failure, AdErrorCodeName(*failure)});
    return;
  }
  // Set before OnAdLoaded, so a listener can show the ad straight away.
  unit.ready = true;
  if (AdView* view = FindView(format, adUnitId)) view->loaded = true;
  Events(format).OnAdLoaded.Invoke(adUnitId);
}

bool AdMediation::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  const Unit* unit = FindUnit(format, adUnitId);
  return unit != nullptr && unit->ready;
}

// The check for an ad on screen comes first, so a refused call leaves a ready ad unspent.
void AdMediation::ShowAd(AdFormat format, const std::string& adUnitId) {
  AdFormatEvents& events = Events(format);
  auto fail = [&](AdErrorCode code) {
    events.OnAdDisplayFailed.Invoke(adUnitId, AdErrorInfo{code, AdErrorCodeName(code)});
  };
  if (shown_) return fail(AdErrorCode::FullscreenAdAlreadyShowing);
  Unit* unit = &UnitFor(format, adUnitId);
  if (!unit->ready) return fail(AdErrorCode::FullscreenAdNotReady);
  // One load pays for one showing; the unit needs another LoadAd before the next.
  unit->ready = false;
  // The duration is copied, so changing the settings does not alter a running countdown.
  shown_ = ShownFullScreenAd{format, adUnitId, 0.0f, settings.fullScreenDuration};
  events.OnAdDisplayed.Invoke(adUnitId);
  events.OnAdRevenuePaid.Invoke(adUnitId, settings.revenuePerImpression);
}

void AdMediation::AdvanceShownAd(float realDelta) {
  if (shown_) shown_->elapsed += realDelta;
}

bool AdMediation::CloseFullScreenAd() {
  if (!shown_ || !shown_->CanClose()) return false;
  // The ad is copied and cleared before the events, so a listener can show the next one from
  // inside them.
  const ShownFullScreenAd closed = *shown_;
  shown_.reset();
  AdFormatEvents& events = Events(closed.format);
  // A rewarded format grants its reward only when watched to the end, which the countdown
  // guarantees before the card can be closed.
  if (closed.format == AdFormat::Rewarded || closed.format == AdFormat::RewardedInterstitial) {
    events.OnAdReceivedReward.Invoke(closed.adUnitId, settings.reward);
  }
  events.OnAdHidden.Invoke(closed.adUnitId);
  return true;
}

void AdMediation::ClickFullScreenAd() {
  if (shown_) Events(shown_->format).OnAdClicked.Invoke(shown_->adUnitId);
}

AdView* AdMediation::FindView(AdFormat format, const std::string& adUnitId) {
  for (AdView& v : views_) {
    if (v.format == format && v.adUnitId == adUnitId) return &v;
  }
  return nullptr;
}

// A second call for the same format and unit changes nothing, not even the position. If the load
// fails, the view stays unloaded until LoadAd is called again for its unit.
void AdMediation::CreateAdView(AdFormat format, const std::string& adUnitId,
                               AdViewPosition position) {
  if (FindView(format, adUnitId) != nullptr) return;
  views_.push_back(AdView{format, adUnitId, position});
  // A view loads itself as soon as it exists, and its first impression pays.
  LoadAd(format, adUnitId);
}

void AdMediation::SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId,
                                           Color color) {
  if (AdView* view = FindView(format, adUnitId)) view->background = color;
}

// Revenue is raised on a change from hidden to visible with a loaded ad, so repeated calls on a
// visible view add nothing.
void AdMediation::ShowAdView(AdFormat format, const std::string& adUnitId) {
  AdView* view = FindView(format, adUnitId);
  if (view == nullptr || view->visible) return;
  view->visible = true;
  if (view->loaded) Events(format).OnAdRevenuePaid.Invoke(adUnitId, settings.revenuePerImpression);
}

void AdMediation::HideAdView(AdFormat format, const std::string& adUnitId) {
  if (AdView* view = FindView(format, adUnitId)) view->visible = false;
}

void AdMediation::ClickAdView(AdFormat format, const std::string& adUnitId) {
  AdView* view = FindView(format, adUnitId);
  if (view != nullptr && view->visible && view->loaded) Events(format).OnAdClicked.Invoke(adUnitId);
}

std::vector<std::string> AdMediation::DebuggerLines() const {
  std::vector<std::string> lines;
  lines.push_back(std::string("SDK: ") + (initialized_ ? "initialised" : "not initialised") +
                  (HasSdkKey() ? ", key set" : ", no key"));
  lines.push_back(std::string("Consent: ") + (consent_ ? "yes" : "no") +
                  ", do not sell: " + (doNotSell_ ? "yes" : "no"));
  for (const Unit& u : units_) {
    lines.push_back(std::string(AdFormatName(u.format)) + " '" + u.adUnitId + "': " +
                    (u.ready ? "ready" : (u.loading ? "loading" : "idle")));
  }
  return lines;
}

}  // namespace iron
