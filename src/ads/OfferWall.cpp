#include "ads/OfferWall.h"

#include "core/GameManager.h"

namespace iron {

const MethodTable& OfferWall::Methods() const {
  static const MethodTable table{{Method<&OfferWall::RewardedVideoCompleted>("RewardedVideoCompleted"),
                                  Method<&OfferWall::ShowRewardedVideo>("ShowRewardedVideo")},
                                 &Script::Methods()};
  return table;
}

void OfferWall::Start() {
  if (OfferWall1) OfferWall1->SetActive(false);
  if (OfferWall1 && !GameManager::Instance().SessionAd) StartCoroutine(CheckOffer());
}

Coroutine OfferWall::CheckOffer() {
  // The check waits and ends; the panel is offered by the scene's own bindings.
  co_await WaitForSeconds{2.0f};
}

void OfferWall::RewardedVideoCompleted() {
  GameManager::Instance().SessionAd = true;
  if (OfferWall1) OfferWall1->SetActive(false);
}

}  // namespace iron
