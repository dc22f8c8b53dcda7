// The promotion panel of a menu screen: rotates through another developer account's games
// every few seconds, showing each game's icon (and name, in the banner style); a tap opens the
// shown game's store page.
#pragma once

#include <string>
#include <vector>

#include "ads/Developers.h"
#include "ads/Games.h"
#include "ads/Promo.h"
#include "platform/core/Script.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

class CrossPromotion : public Script {
 public:
  bool EnabePromotion = true;
  Developers Developr = Developers::Velmora;
  Promo PromoType = Promo::Banner;
  float RepeatRate = 5;
  Ref<GameObject> PromotionPanel;
  Ref<GameObject> BannerPanel;
  Ref<GameObject> FramePanel;
  Ref<Image> Icon_banner;
  Ref<Image> Icon_frame;
  Ref<Text> Name_banner;
  std::string DeveloperFile;
  static inline bool Initialized = false;
  static inline std::vector<Games> PromoGames;
  std::string promoLink;
  std::string promoName;
  int index = 0;

  void Start() override;
  const MethodTable& Methods() const override;

  // Appends the account's list to PromoGames (a second call appends it again).
  void GetGames();
  void RepeatPromo();
  void OpenPromoGame();

  static void ResetForTests();

 private:
  static void ShowPanel(const Ref<GameObject>& panel, bool shown);
};

}  // namespace iron
