// The one-time consent question of the first screen: on the first launch the privacy panel
// waits for the player's answer; after it (and on every later launch) the ads start with that
// answer and the main menu follows behind the loading panel.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class SplashScript : public Script {
 public:
  static constexpr const char* kPrivacyKey = "Privacy";
  static constexpr const char* kConsentKey = "HSA";
  static constexpr int kMainMenuBuildIndex = 1;

  float loadingDelay = 6;
  Ref<GameObject> PrivacyPanel;
  Ref<GameObject> LoadingPanel;

  void Start() override;
  const MethodTable& Methods() const override;

  void UserAccept();
  void UserDenied();
  void PrivacyPolicy();
  void NextLevel();

 private:
  void Answer(bool accepted);
  void StartAdsAndMoveOn();
};

}  // namespace iron
