/*
 * Connects the main menu's buttons to scene loading, quitting, links, saved progress and ads.
 * Start resumes time and sound, begins the session and hides the two panels; Update then watches
 * the back key and refreshes the balances. The handlers are listed by name in Methods, and those
 * that need the ad wrapper fetch it through Ads.
 */
#include "menus/MainMenu.h"

#include <memory>

#include "ads/QuorvelSDK.h"
#include "ads/StoreLink.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "menus/MenuFlow.h"
#include "menus/MenuLinks.h"
#include "platform/packages/AdMediation.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Looks the wrapper up on each call and logs the caller's name when there is none, so the handlers
// need only a null test.
QuorvelSDK* Ads(const char* caller) {
  QuorvelSDK* ads = QuorvelSDK::Instance.get();
  if (ads == nullptr) {
    Debug::LogWarning(std::string("MainMenu.") + caller + ": there is no ad wrapper in this scene");
  }
  return ads;
}

}  // namespace

const MethodTable& MainMenu::Methods() const {
  static const MethodTable table{{Method<&MainMenu::PlayButton>("PlayButton"),
                                  Method<&MainMenu::ExitButton>("ExitButton"),
                                  Method<&MainMenu::Exit>("Exit"),
                                  Method<&MainMenu::RateUsButton>("RateUsButton"),
                                  Method<&MainMenu::MoreFunButton>("MoreFunButton"),
                                  Method<&MainMenu::ResetSaveData>("ResetSaveData"),
                                  Method<&MainMenu::ShowDebugger>("ShowDebugger"),
                                  Method<&MainMenu::ShowInterstitial>("ShowInterstitial"),
                                  Method<&MainMenu::ShowMRec>("ShowMRec"),
                                  Method<&MainMenu::HideMRec>("HideMRec")},
                                 &Script::Methods()};
  return table;
}

void MainMenu::Start() {
  MenuFlow::ResumeTimeAndSound();
  InitializeData();
  Initialize();
}

void MainMenu::InitializeData() { MenuFlow::StartSession(); }

void MainMenu::Initialize() {
  MenuFlow::SetActive(HelpPanel, false);
  MenuFlow::SetActive(ExitPanel, false);
}

void MainMenu::Update() {
  // This only ever opens the panel; holding the key sets the same state again each frame.
  if (MenuFlow::BackKeyHeld()) MenuFlow::SetActive(ExitPanel, true);
  MenuFlow::ShowBalances(CashText, GermsText);
}

void MainMenu::PlayButton() { LoadScene(NextScene); }

void MainMenu::ExitButton() { Application::Quit(); }

void MainMenu::Exit() { Application::Quit(); }

void MainMenu::RateUsButton() {
  const std::string& bundle = MenuLinks::Get().gameBundleId;
  // An empty bundle id is passed on as an empty address, so MenuLinks::Open tells the player
  // instead of opening a store link with no game in it.
  MenuLinks::Open(bundle.empty() ? std::string() : StoreLink::ForBundle(bundle), "rating");
}

void MainMenu::MoreFunButton() { MenuLinks::Open(MenuLinks::Get().developerPage, "developer page"); }

void MainMenu::ResetSaveData() {
  SaveData::Instance.reset();
  // The stored progress is deleted before LoadProgress runs, so the reset is not undone by reading
  // it back. A new SaveData is in place by then, because other screens read through Instance.
  SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
}

void MainMenu::ShowDebugger() { AdMediation::Get().ShowMediationDebugger(); }

void MainMenu::ShowInterstitial() {
  if (QuorvelSDK* ads = Ads("ShowInterstitial")) ads->ShowInterstitial();
}

void MainMenu::ShowMRec() {
  if (QuorvelSDK* ads = Ads("ShowMRec")) ads->ShowMRecAd();
}

void MainMenu::HideMRec() {
  if (QuorvelSDK* ads = Ads("HideMRec")) ads->HideMRecAd();
}

}  // namespace iron
