// The ad account's key and unit identifiers, and the simulated network's behaviour, read
// from the resource file "Ads/AdSettings" when the game first asks.
#pragma once

#include <string>

#include "platform/packages/AdMediation.h"

namespace iron {

struct AdSettings {
  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string rewardedInterstitialAdUnitId;
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  AdNetworkSettings network;

  // Read once per process; a missing or bad file is logged and gives empty values.
  static const AdSettings& Get();
  static AdSettings Parse(const std::string& text, bool& ok);
};

}  // namespace iron
