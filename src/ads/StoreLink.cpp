/*
 * Joins a checked bundle id to a store prefix that is read from a JSON resource on first use and
 * then kept.
 */
#include "ads/StoreLink.h"

#include <nlohmann/json.hpp>

#include "platform/services/Debug.h"
#include "platform/services/Resources.h"

namespace iron {

const std::string& StoreLink::Prefix() {
  static const std::string prefix = [] {
    const auto text = Resources::LoadText("CrossPromotion/Store");
    // A missing resource falls back silently; one without a usable prefix also logs a warning.
    if (!text) return std::string(kDefaultPrefix);
    // With exceptions off, malformed text gives a discarded value, which fails is_object().
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains("productPagePrefix") && j["productPagePrefix"].is_string()) {
      return j["productPagePrefix"].get<std::string>();
    }
    Debug::LogWarning("CrossPromotion/Store has no productPagePrefix; using the default store");
    return std::string(kDefaultPrefix);
  }();
  return prefix;
}

std::string StoreLink::ForBundle(std::string_view bundleId) {
  // "com.a&b" is refused for its '&', so an id can't add query parameters.
  const bool plain = !bundleId.empty() && bundleId.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") == std::string_view::npos;
  if (!plain) {
    Debug::LogWarning("Store link refused for the bundle id '" + std::string(bundleId) + "'");
    return {};
  }
  return Prefix() + std::string(bundleId);
}

}  // namespace iron
