// MiniMapItem: marks an object for the mini-map's radar with the kind of icon it shows. An item
// is on the radar while its object is active and it is shown; Hide and Show switch it off and
// on without touching the object (an enemy about to respawn, a pickup already taken).
#pragma once

#include "platform/core/Behaviour.h"

namespace iron {

class MiniMapItem : public Behaviour {
 public:
  enum class Kind { Player, Enemy, Ship, Pickup, Objective, Vehicle };  // Vehicle: one to take

  Kind kind = Kind::Enemy;

  void Hide() { shown_ = false; }
  void Show() { shown_ = true; }
  bool IsShown() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool shown_ = true;
};

}  // namespace iron
