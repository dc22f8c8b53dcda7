/*
 * Shows one of two promo buttons by a random draw, and a click opens the store link built from
 * that button's bundle id.
 */
#include "ads/RandomAd.h"

#include "ads/StoreLink.h"
#include "platform/services/Application.h"
#include "platform/services/Random.h"

namespace iron {

const MethodTable& RandomAd::Methods() const {
  static const MethodTable table{{Method<&RandomAd::PromoButtonAClick>("PromoButtonAClick"),
                                  Method<&RandomAd::PromoButtonBClick>("PromoButtonBClick")},
                                 &Script::Methods()};
  return table;
}

void RandomAd::Start() {
  // Both are hidden first, so at most one shows whatever state the scene left them in.
  if (PromoButtonA) PromoButtonA->SetActive(false);
  if (PromoButtonB) PromoButtonB->SetActive(false);
  RandNum = Random::Range(0, 2);
  // A draw of 1 shows A and 0 shows B; if the drawn button is unset, neither shows.
  if (RandNum == 1 && PromoButtonA) PromoButtonA->SetActive(true);
  if (RandNum == 0 && PromoButtonB) PromoButtonB->SetActive(true);
}

void RandomAd::PromoButtonAClick() { Application::OpenURL(StoreLink::ForBundle(PromoBundleA)); }
void RandomAd::PromoButtonBClick() { Application::OpenURL(StoreLink::ForBundle(PromoBundleB)); }

}  // namespace iron
