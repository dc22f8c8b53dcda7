// Feeds the aim-and-shoot controller on the same object from the touch controls: "Zoom" and
// "Fire" pressed this frame, and the touch pad's "Mouse X" and "Mouse Y".
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class aimNshoot;

class aimNshootInput : public Script {
 public:
  bool _debug = false;

  void Start() override;
  void Update() override;

 private:
  Ref<aimNshoot> controller_;
};

}  // namespace iron
