// The addresses the menus open (privacy policy, terms, the game's store page, the maker's
// page), read once from the resource file "Menus/Links" so they are configuration, not code.
#pragma once

#include <string>

namespace iron {

struct MenuLinks {
  std::string privacyPolicy;
  std::string termsConditions;
  std::string gameBundleId;
  std::string developerPage;

  // Read once per process; a missing or bad file is logged and leaves the links empty.
  static const MenuLinks& Get();
  // Keys that are missing or not strings stay empty; false when the text is not a JSON object.
  static bool Parse(const std::string& text, MenuLinks& out);
  // Opens `url` in the browser or store. A link that is not configured, or that finds no
  // opener, is told to the player (MenuNotice) and logged; false then.
  static bool Open(const std::string& url, const char* what);
};

}  // namespace iron
