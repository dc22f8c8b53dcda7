// Turns its object's appearing and disappearing into calls the scene attaches, which is how
// ad operations are tied to panels.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Script.h"

namespace iron {

class EnableDisableEventHandler : public Script {
 public:
  Event<> onEnableEvent;
  Event<> onDisableEvent;

  void OnEnable() override { onEnableEvent.Invoke(); }
  void OnDisable() override { onDisableEvent.Invoke(); }
  const MethodTable& Methods() const override;
  // Bindable, and deliberately without effect: the banner is hidden by the wrapper's own calls.
  void HideBanner() {}
};

}  // namespace iron
