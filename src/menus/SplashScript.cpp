/*
 * Goes straight to the ads and the timed move when the stored privacy flag is set; otherwise it
 * shows the panel and waits for a button. Both answers pass through Answer, which stores the reply
 * before the ads are started, and StartAdsAndMoveOn then schedules the menu by method name.
 */
#include "menus/SplashScript.h"

#include "ads/QuorvelSDK.h"
#include "menus/MenuFlow.h"
#include "menus/MenuLinks.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"

namespace iron {

// NextLevel has to be listed under the same name that Invoke and IsInvoking use.
const MethodTable& SplashScript::Methods() const {
  static const MethodTable table{{Method<&SplashScript::UserAccept>("UserAccept"),
                                  Method<&SplashScript::UserDenied>("UserDenied"),
                                  Method<&SplashScript::PrivacyPolicy>("PrivacyPolicy"),
                                  Method<&SplashScript::NextLevel>("NextLevel")},
                                 &Script::Methods()};
  return table;
}

void SplashScript::Start() {
  if (StoredSettings::GetInt(kPrivacyKey) == 0) {
    MenuFlow::SetActive(PrivacyPanel, true);
    return;
  }
  StartAdsAndMoveOn();
}

void SplashScript::UserAccept() { Answer(true); }

void SplashScript::UserDenied() { Answer(false); }

void SplashScript::Answer(bool accepted) {
  // A second press while the panel fades would start the ads and the move twice.
  if (IsInvoking("NextLevel")) return;
  StoredSettings::SetInt(kConsentKey, accepted ? 1 : 0);
  // Set after a refusal too: this flag says the question was answered, the other one says how.
  StoredSettings::SetInt(kPrivacyKey, 1);
  // Written now, so the answer holds even if the game is closed before it exits normally.
  StoredSettings::Save();
  MenuFlow::SetActive(PrivacyPanel, false);
  StartAdsAndMoveOn();
}

void SplashScript::StartAdsAndMoveOn() {
  // A missing wrapper costs only the ads; the loading panel and the move follow either way.
  if (QuorvelSDK* ads = QuorvelSDK::Instance.get()) {
    ads->InitializeAds();
  } else {
    Debug::LogWarning("SplashScript: there is no ad wrapper in this scene; ads stay off");
  }
  MenuFlow::SetActive(LoadingPanel, true);
  Invoke("NextLevel", loadingDelay);
}

void SplashScript::PrivacyPolicy() { MenuLinks::Open(MenuLinks::Get().privacyPolicy, "privacy policy"); }

void SplashScript::NextLevel() { SceneManager::LoadScene(kMainMenuBuildIndex); }

}  // namespace iron
