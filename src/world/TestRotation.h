// TestRotation: an object's pitch as one number, to read or to set, so other components can
// drive it by value.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class TestRotation : public Script {
 public:
  // The world angle about x, in degrees within [0, 360).
  float rotX() const;
  // Sets the world angle about x, keeping the other two.
  void SetRotX(float degrees);
};

}  // namespace iron
