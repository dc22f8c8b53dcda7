// A consent gate in front of another scene: its dialog (the object's first child) asks until
// the player accepts once; declining lets the player through but asks again next launch.
#pragma once

#include <string>

#include "platform/core/Script.h"

namespace iron {

class ConsentScript : public Script {
 public:
  static constexpr const char* kAcceptedKey = "IsFirsttime";

  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  std::string SplashScreen = "SplashScreen";  // the scene behind the gate
  Ref<GameObject> dialog;

  void Start() override;
  const MethodTable& Methods() const override;

  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();

 private:
  void PassGate();
};

}  // namespace iron
