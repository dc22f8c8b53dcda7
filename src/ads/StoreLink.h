// The store's product-page address of a game: a prefix from the setting file
// "CrossPromotion/Store" followed directly by the game's bundle id.
#pragma once

#include <string>
#include <string_view>

namespace iron {

class StoreLink {
 public:
  static constexpr const char* kDefaultPrefix = "market://details?id=";
  static const std::string& Prefix();
  // An empty link for a bundle id that is not a plain package name, so nothing odd is opened.
  static std::string ForBundle(std::string_view bundleId);
};

}  // namespace iron
