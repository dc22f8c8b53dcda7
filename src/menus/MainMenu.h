// The hub between the splash and the selection screens: shows the coin and gem balances and
// offers play, help, exit, a rating link, the maker's other games, a reset of all progress and
// the advertising hooks of the scene.
#pragma once

#include "core/Scenes.h"
#include "platform/core/Script.h"

namespace iron {

class Text;

class MainMenu : public Script {
 public:
  Scenes NextScene = Scenes::PlayerSelection;
  Ref<GameObject> HelpPanel;
  Ref<GameObject> ExitPanel;
  Ref<Text> CashText;
  Ref<Text> GermsText;

  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;

  void PlayButton();
  void ExitButton();
  void Exit();
  void RateUsButton();
  void MoreFunButton();
  void ResetSaveData();
  void ShowDebugger();
  void ShowInterstitial();
  void ShowMRec();
  void HideMRec();

 private:
  void InitializeData();
  void Initialize();
};

}  // namespace iron
