// Behaviour: a component that can be switched on and off without touching its object.
#pragma once

#include "platform/core/Component.h"

namespace iron {

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLiveState();
  }

 protected:
  bool EnabledSelf() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace iron
