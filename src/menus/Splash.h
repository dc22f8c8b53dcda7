// A plain splash: the main menu follows after a fixed pause.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class Splash : public Script {
 public:
  static constexpr float kDelay = 5;
  static constexpr int kMainMenuBuildIndex = 1;

  void Start() override;
  const MethodTable& Methods() const override;

  void LoadScene();
};

}  // namespace iron
