// Raises an event each time its panel is shown, so the scene can fill the panel in as it opens.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Script.h"

namespace iron {

class PanelShownEvent : public Script {
 public:
  Event<> onShown;

  void OnEnable() override { onShown.Invoke(); }
};

}  // namespace iron
