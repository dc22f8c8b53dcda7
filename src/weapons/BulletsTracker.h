// The rounds count of the aim-and-shoot gun on the HUD.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Text;

class BulletsTracker : public Script {
 public:
  Ref<Text> BulletAmount;

  void Update() override;

 private:
  // The text is rewritten only when the count moves.
  int shown_ = -1;
};

}  // namespace iron
