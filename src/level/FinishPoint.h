// A finish point of an objective: when the player reaches it, the objective is reported done.
// It reports once, however often the player walks through it, so one finish point never
// completes two objectives.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class FinishPoint : public Script {
 public:
  static constexpr const char* kPlayerTag = "Player";

  void OnTriggerEnter(Collider& other) override;

  bool Reported() const { return reported_; }

 private:
  bool reported_ = false;
};

}  // namespace iron
