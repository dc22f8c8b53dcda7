/*
 * Sends the player on to SplashScreen through one exit, PassGate, whichever way the question ends.
 * Start asks only when no acceptance is stored. Yes, No and the two link methods can then be
 * called by name through Methods.
 */
#include "menus/ConsentScript.h"

#include "menus/MenuFlow.h"
#include "menus/MenuLinks.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"

namespace iron {

const MethodTable& ConsentScript::Methods() const {
  static const MethodTable table{{Method<&ConsentScript::Yes>("Yes"),
                                  Method<&ConsentScript::No>("No"),
                                  Method<&ConsentScript::openPrivacyPolicy>("openPrivacyPolicy"),
                                  Method<&ConsentScript::openTermPolicy>("openTermPolicy")},
                                 &Script::Methods()};
  return table;
}

void ConsentScript::Start() {
  const auto& children = transform()->Children();
  // The first child replaces whatever dialog held before.
  dialog = children.empty() ? nullptr : children.front()->gameObject();
  if (StoredSettings::GetInt(kAcceptedKey) != 0) {
    // No() writes nothing, so the stored acceptance stays as it is while the gate is passed.
    No();
    return;
  }
  if (!dialog) {
    Debug::LogWarning("ConsentScript on '" + gameObject()->name +
                      "' has no dialog child to ask with; going on to " + SplashScreen);
    PassGate();
    return;
  }
  dialog->SetActive(true);
}

void ConsentScript::Yes() {
  StoredSettings::SetInt(kAcceptedKey, 1);
  // Saved before the scene changes, so the answer is on record when the gate is left.
  StoredSettings::Save();
  PassGate();
}

void ConsentScript::No() { PassGate(); }

void ConsentScript::PassGate() {
  MenuFlow::SetActive(dialog, false);
  SceneManager::LoadScene(SplashScreen);
}

void ConsentScript::openPrivacyPolicy() { MenuLinks::Open(PrivacyPolicyLink, "privacy policy"); }

void ConsentScript::openTermPolicy() { MenuLinks::Open(TermConditionsLink, "terms and conditions"); }

}  // namespace iron
