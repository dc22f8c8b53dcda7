// Tank: while the tank is in use the on-foot controls stay hidden; they come back when it
// goes.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;

class Tank : public Script {
 public:
  Ref<GameObject> playerCanvas;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Hide();
};

}  // namespace iron
