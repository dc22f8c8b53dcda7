/*
 * Loads an account's list of games from XML and shows them one at a time on a timer. GetGames
 * fills a static list shared by all panels, and RepeatPromo does nothing while that list is empty.
 * Each rotation sets the icon, the name and the store link together, so OpenPromoGame opens the
 * game on show.
 */
#include "ads/CrossPromotion.h"

#include <pugixml.hpp>

#include "ads/StoreLink.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/Resources.h"

namespace iron {

const MethodTable& CrossPromotion::Methods() const {
  static const MethodTable table{{Method<&CrossPromotion::GetGames>("GetGames"),
                                  Method<&CrossPromotion::RepeatPromo>("RepeatPromo"),
                                  Method<&CrossPromotion::OpenPromoGame>("OpenPromoGame")},
                                 &Script::Methods()};
  return table;
}

void CrossPromotion::ResetForTests() {
  Initialized = false;
  PromoGames.clear();
}

void CrossPromotion::ShowPanel(const Ref<GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void CrossPromotion::Start() {
  if (!EnabePromotion) {
    ShowPanel(PromotionPanel, false);
    return;
  }
  // First runs after 1 second, then every RepeatRate: at the default of 5, at 1, 6 and 11 seconds.
  InvokeRepeating("RepeatPromo", 1.0f, RepeatRate);
  ShowPanel(PromotionPanel, true);
  ShowPanel(BannerPanel, PromoType == Promo::Banner);
  ShowPanel(FramePanel, PromoType == Promo::Frame);
}

void CrossPromotion::GetGames() {
  const std::string account = DevelopersName(Developr);
  const std::string listPath = "CrossPromotion/Developers/" + account;
  // A missing file becomes empty text, which pugixml rejects for having no document element, so it
  // ends in the warning below.
  DeveloperFile = Resources::LoadText(listPath).value_or("");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(DeveloperFile.c_str());
  Initialized = true;
  if (!parsed) {
    // A half-read list would show games with missing names and links: show none instead.
    Debug::LogWarning("Promotion list " + listPath + " can't be read: " + parsed.description());
    return;
  }
  const pugi::xml_node container = document.last_child();
  for (const pugi::xml_node game : container.children()) {
    if (game.type() != pugi::node_element) continue;
    // pugixml returns an empty string for an absent child, so an incomplete entry is still added,
    // with blanks.
    const std::string bundle = game.child("bundleid").text().get();
    PromoGames.emplace_back(game.child("name").text().get(),
                            Resources::LoadSprite("CrossPromotion/Icons/" + account + "/" + bundle),
                            bundle, game.child("appid").text().get());
  }
}

void CrossPromotion::RepeatPromo() {
  if (PromoGames.empty()) return;
  // The index belongs to the panel but the list is shared and can be cleared, so it is checked
  // before use.
  if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
  const Games& game = PromoGames[static_cast<std::size_t>(index)];
  const Ref<Image>& icon = PromoType == Promo::Banner ? Icon_banner : Icon_frame;
  if (icon) icon->sprite = game.Icon;
  promoName = game.Name;
  if (PromoType == Promo::Banner && Name_banner) Name_banner->text = promoName;
  promoLink = StoreLink::ForBundle(game.BundleID);
  // Wraps at the end: three games give 0, 1, 2, 0.
  index = (index + 1) % static_cast<int>(PromoGames.size());
}

void CrossPromotion::OpenPromoGame() {
  // Before the first rotation there is nothing to open.
  if (promoLink.empty()) return;
  Application::OpenURL(promoLink);
}

}  // namespace iron
