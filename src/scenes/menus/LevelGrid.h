// Lays the level buttons under its object out in rows, whatever number the screen makes, so
// the grid fills itself in as the buttons appear.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Vector2.h"

namespace iron {

class LevelGrid : public Script {
 public:
  int columns = 5;
  Vector2 cellSize{200, 200};
  Vector2 spacing{40, 40};

  void LateUpdate() override;

 private:
  std::size_t laidOut = 0;
};

}  // namespace iron
