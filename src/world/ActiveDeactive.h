// ActiveDeactive: reports in the log when its object comes into and goes out of view, to
// check what the cameras see.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class ActiveDeactive : public Script {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace iron
