// A house advert for one of two other titles, chosen at random each time the screen opens.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class RandomAd : public Script {
 public:
  int RandNum = 0;
  Ref<GameObject> PromoButtonA;
  Ref<GameObject> PromoButtonB;
  // The store ids of the two titles the buttons advertise.
  std::string PromoBundleA = "com.ironshift.skyraiders";
  std::string PromoBundleB = "com.ironshift.harborrush";

  void Start() override;
  const MethodTable& Methods() const override;

  void PromoButtonAClick();
  void PromoButtonBClick();
};

}  // namespace iron
