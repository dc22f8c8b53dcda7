// The rewarded-video offer panel: hidden at the start, and gone for the rest of the run once
// the player has watched an offer video to the end.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class OfferWall : public Script {
 public:
  bool EnabeOfferWall = false;
  Ref<GameObject> OfferWall1;

  void Start() override;
  const MethodTable& Methods() const override;

  // Shaped to listen to the wrapper's rewarded-video event.
  void RewardedVideoCompleted();
  // Bindable; the offer is shown by the wrapper's rewarded video bound beside it.
  void ShowRewardedVideo() {}

 private:
  Coroutine CheckOffer();
};

}  // namespace iron
