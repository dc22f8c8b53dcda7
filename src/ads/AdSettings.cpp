/*
 * Turns JSON text into an AdSettings and keeps one parsed copy for the whole process. Parse starts
 * from default values and overwrites a field only when its key is present with the right type, so
 * a partial file still gives a usable result. Get loads the resource on first use and hands out
 * the same object afterwards.
 */
#include "ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/services/Debug.h"
#include "platform/services/Resources.h"

namespace iron {

namespace {

void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

void ReadFloat(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_number() && std::isfinite(it->get<double>())) {
    out = it->get<float>();
  }
}

}  // namespace

AdSettings AdSettings::Parse(const std::string& text, bool& ok) {
  AdSettings s;
  ok = false;
  // Exceptions are turned off, so malformed text yields a discarded value, which fails the object
  // test and returns the defaults with ok false.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return s;
  ReadString(j, "sdkKey", s.sdkKey);
  ReadString(j, "interstitialAdUnitId", s.interstitialAdUnitId);
  ReadString(j, "rewardedAdUnitId", s.rewardedAdUnitId);
  ReadString(j, "rewardedInterstitialAdUnitId", s.rewardedInterstitialAdUnitId);
  ReadString(j, "bannerAdUnitId", s.bannerAdUnitId);
  ReadString(j, "mrecAdUnitId", s.mrecAdUnitId);
  if (auto net = j.find("network"); net != j.end() && net->is_object()) {
    ReadFloat(*net, "initializationDelay", s.network.initializationDelay);
    ReadFloat(*net, "loadLatency", s.network.loadLatency);
    ReadFloat(*net, "fillRate", s.network.fillRate);
    ReadFloat(*net, "fullScreenDuration", s.network.fullScreenDuration);
  }
  ok = true;
  return s;
}

const AdSettings& AdSettings::Get() {
  static const AdSettings settings = [] {
    const auto text = Resources::LoadText("Ads/AdSettings");
    bool ok = false;
    AdSettings parsed = text ? Parse(*text, ok) : AdSettings{};
    // A missing resource never reaches Parse, so ok is still false and both failures share this
    // warning.
    if (!ok) Debug::LogWarning("Ad settings (Ads/AdSettings) are missing or unreadable; ads stay off");
    return parsed;
  }();
  return settings;
}

}  // namespace iron
