/*
 * Loads the menu addresses from a JSON resource once and opens them, turning a failure into a
 * notice for the player.
 */
#include "menus/MenuLinks.h"

#include <nlohmann/json.hpp>

#include "menus/MenuNotice.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/Resources.h"

namespace iron {

namespace {

void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  // The type test keeps get from throwing on a number or null; out is then left as it was.
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

bool MenuLinks::Parse(const std::string& text, MenuLinks& out) {
  // With exceptions off, broken JSON yields a discarded value, which fails the object test below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  ReadString(j, "privacyPolicy", out.privacyPolicy);
  ReadString(j, "termsConditions", out.termsConditions);
  ReadString(j, "gameBundleId", out.gameBundleId);
  ReadString(j, "developerPage", out.developerPage);
  return true;
}

const MenuLinks& MenuLinks::Get() {
  // A failed read is kept too: the empty links stay until the process ends.
  static const MenuLinks links = [] {
    MenuLinks parsed;
    const auto text = Resources::LoadText("Menus/Links");
    if (!text || !Parse(*text, parsed)) {
      Debug::LogWarning("Menu links (Menus/Links) are missing or unreadable; link buttons do nothing");
    }
    return parsed;
  }();
  return links;
}

bool MenuLinks::Open(const std::string& url, const char* what) {
  if (url.empty()) {
    MenuNotice::Show(std::string("No address is set for the ") + what + " link");
    return false;
  }
  // True is not final: an opener that fails later is reported by MenuNotice::Update.
  if (Application::OpenURL(url)) return true;
  MenuNotice::Show(std::string("The ") + what + " link could not be opened: this computer has no web browser opener (xdg-open)");
  return false;
}

}  // namespace iron
