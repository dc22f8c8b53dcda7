// What the player sees of the simulated ad network: a full-screen card with its countdown and
// close button over everything, the banner at the top centre, the medium rectangle at the
// bottom right and the debugger panel. The network puts one in the active scene when it first
// has something to show; it follows the network's state every frame.
#pragma once

#include <string>

#include "platform/core/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

class AdPresenter : public Script {
 public:
  static constexpr int kSortingOrder = 1000;  // above every game canvas

  static AdPresenter* CreateInActiveScene();

  void Awake() override;
  void LateUpdate() override;

 private:
  void BuildViews();
  void SyncCard();
  void SyncAdViews();
  void SyncDebugger();

  Ref<Canvas> canvas_;
  Ref<Image> card_;
  Ref<Text> cardTitle_;
  Ref<Text> countdown_;
  Ref<Button> close_;
  Ref<Image> banner_;
  Ref<Image> mrec_;
  Ref<Image> debugger_;
  Ref<Text> debuggerText_;
  std::string bannerUnit_;
  std::string mrecUnit_;
};

}  // namespace iron
